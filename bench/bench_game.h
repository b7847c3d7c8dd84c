// The game driven frame by frame on the calling thread, for the benchmarks: the headless backend's window,
// virtual clock and scripted keys, with a device and sound that do nothing (so a frame costs only the game's
// own work), in a temporary game folder that holds the benchmarks' own busy stage.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/headless/headless.h"

namespace bench {

// The stage that the busy-stage benchmarks play: a full field.
constexpr int kBusyStage = 30;

// A temporary copy of the game folder (pictures, sounds and movie linked, text copied, the busy stage
// written), made the working directory for the object's lifetime.
class GameDir {
 public:
  explicit GameDir(const std::string& gameDir);
  ~GameDir();
  GameDir(const GameDir&) = delete;
  GameDir& operator=(const GameDir&) = delete;
  const std::string& Path() const { return path_; }

 private:
  std::string path_, previous_;
};

// Every global of the game, as one snapshot; restoring it also restarts the random numbers.
class GameState {
 public:
  static GameState Take();
  void Restore() const;

 private:
  std::vector<unsigned char> bytes_;
};

// Runs start-up as the program does (window, device, sound, input, font, quads, seed) on the headless backend,
// with the device and sound given in place of its own where they are not null; false when a step failed.
bool StartGame(const HeadlessOptions& options, const DeviceBackend* device, const AudioBackend* audio);
// Start-up on the null device and sound, then the title scene's start, which loads the shared pictures.
bool StartNullGame();
// Shut-down as the program does it after its message loop.
void StopGame();
// One frame as the message loop runs it: the frame routine, then the 10 ms sleep.
void RunGameFrame();
void RunGameFrames(int n);
// A key pressed for one frame: down at the next frame, up at the one after.
void TapKey(HeadlessKey key);

}  // namespace bench
