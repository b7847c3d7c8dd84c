// The stage scene run in-process with no device, audio or window: frames are stepped by hand on a
// 10-ms virtual clock with the same key events a replay feeds the headless runner, so every float of
// the aim and every ball step comes out as the game computes them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "play/stage_state.h"

enum class Key { Left, Right, Up, Down, Space, Z, X };

struct KeyEvent {
  int frame;
  Key key;
  bool down;
};

const char* KeyName(Key key);
bool KeyFromName(const char* name, Key* out);

// Everything the stage scene reads or writes: every registered global of the game.
struct Snapshot {
  std::vector<unsigned char> bytes;
  int frame = 0;
};

class Sim {
 public:
  // Makes a scratch game folder whose text/Cmap links to cmapDir and enters it; the progress file is
  // written there only.
  explicit Sim(const std::string& cmapDir);
  ~Sim();
  Sim(const Sim&) = delete;
  Sim& operator=(const Sim&) = delete;

  // The state a fresh program has, with the stage scene to start on stage n in the next frame (as
  // --set g_FrameNo=10 --set g_StageNo=n) and the progress file holding these flags.
  void StartStage(int stage, const int32_t clearFlags[kStageCount] = nullptr);
  // Runs one frame with the events of that frame applied first (events must be sorted by frame; the
  // ones of earlier frames are skipped). Returns the frame run.
  int Step(const std::vector<KeyEvent>& events, size_t* cursor);
  // The rules' share of a frame only: spent balls leave play, then the rules step. For searching; the
  // outcome of a round is the same as with every step, since the drawing steps touch nothing the balls
  // or the cells read.
  void StepRules();
  int Frame() const { return frame_; }
  void Save(Snapshot* s) const;
  void Restore(const Snapshot& s);

 private:
  std::string dir_;
  int frame_ = 0;
};

// Cell codes of the visible grid as a string (one byte per cell), for comparing outcomes.
std::string GridKey();
int TargetsLeft();
