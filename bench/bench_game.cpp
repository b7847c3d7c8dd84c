// Driving the game for the benchmarks: folder, state snapshots, start-up on the null device and sound.
#include "bench/bench_game.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "bench/capture_device.h"
#include "platform/clock.h"
#include "play/stage_state.h"
#include "scenes/menu.h"
#include "shell/frame.h"
#include "shell/global_registry.h"
#include "shell/graphics.h"
#include "shell/input.h"
#include "shell/main_window.h"
#include "shell/movie.h"
#include "shell/sound.h"
#include "shell/sprite.h"

namespace bench {
namespace {

namespace fs = std::filesystem;

// Rows 0 to 8 full of every kind of block, the rest of the field empty; 21 balls of ten bounces.
void WriteBusyStage(const fs::path& cmap, int number) {
  fs::create_directories(cmap);
  std::ofstream stage(cmap / ("stage" + std::to_string(number) + ".txt"));
  for (int row = 0; row < GRID_ROWS; ++row) {
    for (int column = 0; column < GRID_COLUMNS; ++column) {
      int code = 0;
      // Cell index modulo 13, plus 1, gives codes 1 to 13 in turn and never 0, which is the empty
      // cell: cell 0 gets 1, cell 12 gets 13 and cell 13 starts again at 1.
      if (row <= 8) code = (row * GRID_COLUMNS + column) % 13 + 1;
      // Overrides the cycle in columns 1, 4, 7 and so on of row 4.
      if (row == 4 && column % 3 == 1) code = BLOCK_TARGET;
      stage << code << ' ';
    }
    stage << '\n';
  }
  std::ofstream items(cmap / ("item" + std::to_string(number) + ".txt"));
  // The first number must match the count of lines the loop below writes. There k % 4 deals out
  // kinds 0 to 3, so kind 0 comes six times and the others five.
  items << "21 9\n";
  for (int k = 0; k < 21; ++k) items << k % 4 << " 10\n";
}

// Sound that plays nothing: every file loads as a token.
char s_SoundTokens[SOUND_SLOTS * 4];
// Each load takes the next address in the array, so a sound is non-null and differs from its
// neighbours. The index wraps after SOUND_SLOTS * 4 loads; sharing an address then does no harm,
// as the callbacks here ignore the pointer.
int s_NextToken = 0;
const AudioBackend kNullAudio = {
    [] { return true; },
    [](const char*, bool) { return reinterpret_cast<Sound*>(&s_SoundTokens[s_NextToken++ % sizeof s_SoundTokens]); },
    [](Sound*) {},
    [](Sound*) {},
    [](Sound*) {},
    [] {},
    [] {},
};

}  // namespace

// The working directory changes last, because a relative gameDir has to be resolved against the
// old one.
GameDir::GameDir(const std::string& gameDir) {
  char pattern[] = "/tmp/pellox-bench-XXXXXX";
  // mkdtemp writes the final name over the X's, so the pattern has to be a writable array.
  if (!mkdtemp(pattern)) throw std::runtime_error("cannot make a temporary folder");
  path_ = pattern;
  const fs::path game = gameDir;
  for (const char* linked : {"img", "wav", "mid", "mov"})
    if (fs::exists(game / linked)) fs::create_directory_symlink(fs::absolute(game / linked), fs::path(path_) / linked);
  // Copied, not linked: the stages written below would otherwise land in the real game folder.
  if (fs::exists(game / "text")) fs::copy(game / "text", fs::path(path_) / "text", fs::copy_options::recursive);
  const fs::path cmap = fs::path(path_) / "text/Cmap";
  WriteBusyStage(cmap, kBusyStage);
  // Stage select starts on the first stage: a game folder without stages yet plays the busy one there.
  if (!fs::exists(cmap / "stage1.txt")) WriteBusyStage(cmap, 1);
  previous_ = fs::current_path().string();
  fs::current_path(path_);
}

// Steps out of the folder before deleting it. The error_code overloads keep the destructor from
// throwing, and remove_all deletes the symlinks themselves without following them into the real
// game folder.
GameDir::~GameDir() {
  std::error_code ec;
  fs::current_path(previous_, ec);
  fs::remove_all(path_, ec);
}

GameState GameState::Take() {
  GameState s;
  s.bytes_.resize(GameStateSize());
  SaveGameState(s.bytes_.data());
  return s;
}

// LoadGameState gets no size, so the bytes must come from Take. The fixed seed makes each run from
// the same snapshot draw the same random numbers.
void GameState::Restore() const {
  LoadGameState(bytes_.data());
  std::srand(1);
}

bool StartGame(const HeadlessOptions& options, const DeviceBackend* device, const AudioBackend* audio) {
  ResetGameState();
  InstallHeadlessBackend(options);
  // Has to follow the headless backend's installation, so that the given device and sound replace
  // what it put in.
  if (device) InstallDeviceBackend(device);
  if (audio) InstallAudioBackend(audio);
  g_FullScreenAnswer = ANSWER_NO;
  g_Windowed = 1;
  if (!CreateMainWindow(nullptr, 1) || !g_hWnd) return false;
  // Stops at the first step that fails. InitDirect3D and CreateGameFont report success as 0, the
  // other two as true.
  if (InitDirect3D(g_hWnd, g_Windowed) != 0 || !InitMusic() || !InitInput() || CreateGameFont() != 0) return false;
  InitQuadTemplates();
  std::srand(1);
  return true;
}

bool StartNullGame() {
  HeadlessOptions options;
  options.startTimeMs = 100000;
  if (!StartGame(options, CaptureDeviceBackend(), &kNullAudio)) return false;
  g_FrameNo = SCENE_TITLE;
  RunGameFrame();
  return true;
}

void StopGame() {
  ReleaseMovie();
  ReleaseDirect3D();
  StopAndFreeSounds();
  CloseMusic();
  ReleaseInput();
  if (g_hWnd) PlatformDestroyWindow(g_hWnd);
  // Empties the queue after the window is gone, so a later StartGame does not meet messages from
  // this run.
  for (Message m; PlatformPeekMessage(&m);) PlatformGetMessage(&m);
  g_hWnd = nullptr;
}

void RunGameFrame() {
  RunFrame(g_hWnd);
  PlatformSleep(10);
}

void RunGameFrames(int n) {
  for (int i = 0; i < n; ++i) RunGameFrame();
}

void TapKey(HeadlessKey key) {
  // Only schedules the key, so the caller must run frames for it to act: called at frame 40, it
  // goes down at 41 and up at 42.
  int next = HeadlessFrame() + 1;
  HeadlessScriptKey(next, 0, key, true);
  HeadlessScriptKey(next + 1, 0, key, false);
}

}  // namespace bench
