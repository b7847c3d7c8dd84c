// The fuzz targets' folder, clock and checks, and the scripted player of the stage targets.
#include "support/fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/backend.h"
#include "platform/device.h"
#include "platform/soft/soft_device.h"
#include "play/howto_state.h"
#include "play/play_scenes.h"
#include "play/stage_globals.h"
#include "play/stage_state.h"
#include "shell/frame.h"
#include "shell/global_registry.h"
#include "shell/input.h"

namespace {

std::string s_Folder;
uint32_t s_Now = 0;

const ClockBackend kClock = {
    [] { return s_Now; },
    [](uint32_t ms) { s_Now += ms; },
    [] { return int64_t{0}; },
};

const DeviceBackend kSoftDevice = {
    [](DeviceKind kind, WindowHandle, bool) {
      return kind == DeviceKind::Reference ? CreateSoftDevice(nullptr, nullptr) : nullptr;
    },
};

void RemoveFolder() {
  std::error_code ec;
  std::filesystem::remove_all(s_Folder, ec);
}

}  // namespace

void EnterFuzzFolder() {
  if (!s_Folder.empty()) return;
  std::string pattern = (std::filesystem::temp_directory_path() / "pellox-fuzz-XXXXXX").string();
  if (!mkdtemp(pattern.data())) FuzzFail(__FILE__, __LINE__, "cannot make a temporary folder");
  s_Folder = pattern;
  std::atexit(RemoveFolder);
  if (chdir(s_Folder.c_str()) != 0) FuzzFail(__FILE__, __LINE__, "cannot enter the temporary folder");
  for (const char* dir : {"text/Cmap", "text/Chowto", "text/menu"}) std::filesystem::create_directories(dir);
  InstallClockBackend(&kClock);
}

void WriteInput(const char* path, const uint8_t* data, size_t size) {
  std::FILE* f = std::fopen(path, "wb");
  if (!f) FuzzFail(__FILE__, __LINE__, path);
  if (size && std::fwrite(data, 1, size, f) != size) FuzzFail(__FILE__, __LINE__, path);
  std::fclose(f);
}

void WriteText(const char* path, const char* text) {
  WriteInput(path, reinterpret_cast<const uint8_t*>(text), std::strlen(text));
}

void SetFuzzClock(uint32_t ms) { s_Now = ms; }

void UseReferenceDevice() {
  SoftDeviceSetThreads(1);
  InstallDeviceBackend(&kSoftDevice);
  if (!DeviceCreate(DeviceKind::Reference, nullptr, true)) FuzzFail(__FILE__, __LINE__, "no reference device");
  // The fuzz programs lie outside the game folder, where the movie module is.
  SetMovieModuleFolder(PELLOX_GAME_DIR);
  InstallMovieBackend(FfmpegMovieBackend());
}

void FuzzFail(const char* file, int line, const char* what) {
  std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, what);
  std::abort();
}

namespace {

// No keys down, one pad, the clock at one second, and the scene's code.
void EnterFuzzScene(int frameNo) {
  std::memset(g_Input, 0, sizeof g_Input);
  g_InputDeviceCount = 1;
  g_FrameTime = 1000;
  SetFuzzClock(g_FrameTime);
  g_FrameNo = frameNo;
}

// A frame's ten milliseconds.
void NextFuzzFrame() {
  g_FrameTime += 10;
  SetFuzzClock(g_FrameTime);
}

}  // namespace

void PlayFuzzStage() {
  ResetGameStateKeepingResources();
  g_StageNo = 1;
  g_SceneFrame = 0;
  EnterFuzzScene(SCENE_STAGE);
  InitStageScene(nullptr);
  // The intro doors skipped, a round placed and launched at once, the aim swept while the balls fly and
  // the next round is placed. Short: the rules on a full field are the slow part.
  for (int frame = 0; frame < 60 && g_FrameNo == SCENE_STAGE_FRAMES; ++frame) {
    NextFuzzFrame();
    InputState& in = g_Input[0];
    if (frame % 30 == 12) in.SPACE = 0x80;
    if (frame % 3 == 0) in.UP = 0x80;
    in.LEFT = frame % 40 < 10 ? 0x80 : 0;
    in.RIGHT = frame % 40 > 25 ? 0x80 : 0;
    if (frame % 29 == 0) in.DOWN = 0x80;
    RunStageScene(nullptr);

    if (g_StageLoadPending) continue;  // read on the first running frame
    for (const auto& row : g_StageGrid)
      for (int32_t code : row) FUZZ_CHECK(code >= 0 && code < BLOCK_CODE_COUNT);
    for (const StageObject& ball : g_Balls) FUZZ_CHECK(ball.code >= 0 && ball.code < BALL_TYPE_COUNT);
    FUZZ_CHECK(g_BallsPerLaunch >= 1 && g_BallsPerLaunch <= ROUND_MAX);
  }
}

void PlayFuzzHowTo(int frames) {
  // Five small tutorial stages: a target, a breakable block, a deflector, and a ball queue for them.
  static bool written = false;
  if (!written) {
    std::string field;
    for (int cell = 0; cell < 264; ++cell) {
      int code = cell == 24 ? 10 : cell == 30 ? 4 : cell == 41 ? 7 : 0;
      field += std::to_string(code) + (cell % 11 == 10 ? "\n" : " ");
    }
    for (int n = 1; n <= HOWTO_STAGES; ++n) {
      WriteText(g_HowToStageFiles[n - 1], field.c_str());
      WriteText(g_HowToItemFiles[n - 1], "3 1 0 3 1 2 2 5");
    }
    written = true;
  }
  ResetGameStateKeepingResources();
  EnterFuzzScene(SCENE_HOWTO);
  InitHowToScene(nullptr);
  for (int frame = 0; frame < frames && g_FrameNo == SCENE_HOWTO_FRAMES; ++frame) {
    NextFuzzFrame();
    if (frame % 5 == 4) g_Input[0].START = 0x80;
    RunHowToScene(nullptr);
    FUZZ_CHECK(g_StageNo >= 1 && g_StageNo <= HOWTO_STAGES);
    FUZZ_CHECK(g_HowToMessageIndex >= 0 && g_HowToMessageIndex <= HOWTO_MESSAGE_LINES);
  }
}
