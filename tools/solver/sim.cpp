// The in-process stage scene: a scratch folder, snapshots of the whole game state, and frames stepped
// the way the shell's frame routine steps them (clock, input events, scene switch).
#include "sim.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "play/play_scenes.h"
#include "play/progress_file.h"
#include "play/stage_globals.h"
#include "play/stage_steps.h"
#include "shell/frame.h"
#include "shell/global_registry.h"
#include "shell/input.h"

namespace {

// Runs the stage scene in this process from a scratch folder, driven by key events or by the rules
// alone. Step sets the clock, applies the events due and runs the scene, while StepRules advances
// only the rules for fast flights. Game state lives in globals, so Save and Restore copy all of it
// together with the frame number, and two simulations cannot run side by side in one process.
constexpr const char* kKeyNames[] = {"left", "right", "up", "down", "space", "z", "x"};

int32_t* FieldOf(InputState& s, Key key) {
  switch (key) {
    case Key::Left:
      return &s.LEFT;
    case Key::Right:
      return &s.RIGHT;
    case Key::Up:
      return &s.UP;
    case Key::Down:
      return &s.DOWN;
    case Key::Space:
      return &s.SPACE;
    case Key::Z:
      return &s.BUTTON_1;
    case Key::X:
      return &s.BUTTON_2;
  }
  return &s.END;
}

}  // namespace

const char* KeyName(Key key) { return kKeyNames[static_cast<int>(key)]; }

bool KeyFromName(const char* name, Key* out) {
  // The index is cast to Key and back, so the names must stand in the order of the enum.
  for (int i = 0; i < static_cast<int>(sizeof kKeyNames / sizeof kKeyNames[0]); ++i) {
    if (std::strcmp(name, kKeyNames[i]) == 0) {
      *out = static_cast<Key>(i);
      return true;
    }
  }
  return false;
}

Sim::Sim(const std::string& cmapDir) {
  namespace fs = std::filesystem;
  std::string pattern = (fs::temp_directory_path() / "pellox-solver-XXXXXX").string();
  // mkdtemp writes the final name into the pattern itself.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch folder");
  dir_ = pattern;
  fs::create_directories(fs::path(dir_) / "text" / "menu");
  // The link target is made absolute, as a relative one would be resolved from the folder that
  // holds the link.
  fs::create_directory_symlink(fs::absolute(cmapDir), fs::path(dir_) / "text" / "Cmap");
  if (chdir(dir_.c_str()) != 0) throw std::runtime_error("cannot enter the scratch folder");
}

Sim::~Sim() {
  std::error_code ec;
  // Removes the link to the maps but not the maps behind it; the error code keeps the destructor
  // from throwing.
  std::filesystem::remove_all(dir_, ec);
}

void Sim::StartStage(int stage, const int32_t clearFlags[kStageCount]) {
  // Comes first, so that the reset does not undo the values set below.
  ResetGameState();
  int32_t flags[kStageCount] = {};
  if (clearFlags) std::memcpy(flags, clearFlags, sizeof flags);
  WriteProgressFile(flags);
  g_InputDeviceCount = 1;
  g_FrameNo = SCENE_STAGE;
  g_StageNo = stage;
  frame_ = 0;
}

int Sim::Step(const std::vector<KeyEvent>& events, size_t* cursor) {
  // The clock follows from the frame number alone: frame 12 reads 120. Equal runs therefore see
  // equal times.
  g_FrameTime = 10u * static_cast<uint32_t>(frame_);
  while (*cursor < events.size() && events[*cursor].frame <= frame_) {
    const KeyEvent& e = events[*cursor];
    // An event from before the current frame is passed over without effect, so the list must be in
    // frame order.
    if (e.frame == frame_) *FieldOf(g_Input[0], e.key) = e.down ? 0x80 : 0;
    ++*cursor;
  }
  switch (g_FrameNo) {
    case 10:
      InitStageScene(nullptr);
      RunStageScene(nullptr);
      break;
    case 11:
      RunStageScene(nullptr);
      break;
    default:
      break;  // the scene has left; the replay is over
  }
  // Returns the frame just run; Frame() is already one further.
  return frame_++;
}

void Sim::StepRules() {
  g_FrameTime = 10u * static_cast<uint32_t>(frame_);
  DrawBallBursts();
  UpdateStageRules();
  ++frame_;
}

void Sim::Save(Snapshot* s) const {
  s->bytes.resize(GameStateSize());
  SaveGameState(s->bytes.data());
  // Saved along with the globals because the clock is computed from it.
  s->frame = frame_;
}

void Sim::Restore(const Snapshot& s) {
  LoadGameState(s.bytes.data());
  frame_ = s.frame;
}

std::string GridKey() {
  std::string key(kGridCells, '\0');
  for (int c = 0; c < kGridCells; ++c) key[c] = static_cast<char>(g_Cells[c].code);
  return key;
}

int TargetsLeft() {
  int n = 0;
  for (int c = 0; c < kGridCells; ++c) n += g_Cells[c].code == BLOCK_TARGET;
  return n;
}
