// The busiest moments of the scenes the benchmarks measure, each as a game state to run frames from and the
// draws of the frames that follow it.
#pragma once
#include <string>
#include <vector>

#include "bench/bench_game.h"
#include "bench/capture_device.h"

namespace bench {

// Frames a logic measurement runs from the state before it starts again from it.
constexpr int kLogicBatch = 16;
// Frames recorded after the state for the devices to replay.
constexpr int kReplayFrames = 8;
// The scenes with a game state to run logic from, and every set of recorded frames (those and "synthetic").
inline constexpr const char* kBusyGameScenes[] = {"stage", "menu", "select", "ending"};
inline constexpr const char* kBusyFrames[] = {"stage", "menu", "select", "ending", "synthetic"};

struct BusyScene {
  std::string name;
  GameState state;
  std::vector<CapturedFrame> frames;
  double drawsPerFrame = 0;
};

// Starts the game on the null device (once) and brings each scene to its busiest moment: a stage with 30
// balls in flight, some of them and many blocks bursting; the menu while the rings turn; stage select while
// the rows move; the ending with every square drifting over the credits. Then "synthetic", the made-up busy frame
// of the reference device's tests (frames only, no game state). The game is left running.
const std::vector<BusyScene>& BusyScenes();
const BusyScene* FindBusyScene(const std::string& name);
// Shuts the null game down (before something else runs the program); BusyScenes() keeps what it made.
void StopBusyGame();

}  // namespace bench
