// RunFrame: clock, input, the scene switch on g_FrameNo, the frame-rate title and the present.
#include "shell/frame.h"

#include <cstdio>
#include <iterator>

#include "platform/clock.h"
#include "platform/debug.h"
#include "platform/device.h"
#include "platform/input.h"
#include "platform/msgbox.h"
#include "shell/game_hooks.h"
#include "shell/global_registry.h"
#include "shell/input.h"
#include "shell/main_window.h"
#include "shell/scene_codes.h"

// Runs one pass of the game: takes the time and the input, calls the routines g_FrameNo selects,
// then presents the picture. Scenes move on by writing g_FrameNo themselves; it is read once
// before the switch, so a new value counts from the next pass.
PELLOX_FILE_GLOBAL(char[80], g_TitleText);
PELLOX_FILE_GLOBAL(uint8_t[256], g_KeyState);
PELLOX_GLOBAL(uint8_t, g_FrameNo, SCENE_LOGO);
PELLOX_GLOBAL(uint32_t, g_FrameTime, 0);
PELLOX_GLOBAL(int32_t, g_SceneFrame, 0);
PELLOX_GLOBAL(int32_t, g_PresentSuspended, 0);
PELLOX_GLOBAL(int32_t, g_PresentCount, 0);
PELLOX_FILE_GLOBAL(int32_t, g_FpsFrames, 0);
PELLOX_FILE_GLOBAL(uint32_t, g_FpsLastTime, 0);

int SceneCount() { return static_cast<int>(kScenes.size()); }

void RunFrame(WindowHandle window) {
  g_FrameTime = PlatformTimeMs();
  if (!InputBeginFrame()) return;
  PollInput(window);
  DeviceBeginScene();

  unsigned code = g_FrameNo;
  unsigned index = code / kSceneCodeStep;
  unsigned phase = code % kSceneCodeStep;
  if (index < kScenes.size() && phase <= 1) {
    // A start code also runs the frame routine in the same pass, so a scene draws at once on
    // entry.
    if (phase == 0) kScenes[index].start(window);
    kScenes[index].frame(window);
  } else {
    PlatformDebugOutput("g_FrameNoの値が例外です。\n");
  }

  if (g_FullScreenAnswer == ANSWER_NO) {
    // Frames since the last title update. The unsigned time difference below stays right when the
    // millisecond clock wraps.
    ++g_FpsFrames;
    // The first windowed frame always sets the title, even when the clock starts near 0.
    if (g_TitleText[0] == 0 || g_FrameTime - g_FpsLastTime >= 1000u) {
      g_FpsLastTime = g_FrameTime;
      std::snprintf(g_TitleText, sizeof g_TitleText, "%s _ %03dFPS", g_AppName, g_FpsFrames);
      PlatformSetWindowTitle(window, g_TitleText);
      g_FpsFrames = 0;
    }
  }

  DeviceEndScene();
  // The scene has already run; suspension skips just the count and the present.
  if (g_PresentSuspended != 0) return;
  ++g_PresentCount;
  if (DevicePresent() < 0) {
    DeviceReset();
    PlatformDebugOutput("フリップ　OK\n");
  }
}
