// The logo movie: it plays over the window while the game presents nothing, and gives way to the title
// at its end or on START.
#include <cstdint>

#include "platform/device.h"
#include "platform/movie.h"
#include "platform/window.h"
#include "scenes/scenes.h"
#include "shell/frame.h"
#include "shell/graphics.h"
#include "shell/input.h"
#include "shell/main_window.h"
#include "shell/movie.h"
#include "shell/scene_codes.h"
#include "shell/shared_pictures.h"
#include "shell/sprite.h"

void InitMovieScene(WindowHandle) {
  // A START held over from the logo must not end the movie at once.
  ClearPendingInput(false);
  PlayMovie(kLogoMovie);
  g_PresentSuspended = 1;
  // Keeps the flip chain on the buffer the movie expects, whichever buffer the logo's presents left in front.
  bool oddCount = (g_PresentCount & 1) != 0;
  if ((oddCount && g_Windowed == 0) || (!oddCount && g_Windowed == 1)) DevicePresent();
  g_FrameNo = SCENE_MOVIE_FRAMES;
}

void RunMovieScene(WindowHandle) {
  PlatformSetCursorVisible(false);
  int32_t code = 0;
  if (g_MediaEvent && MovieGetEvent(g_MediaEvent, &code) && code == MOVIE_EVENT_COMPLETE) g_PresentSuspended = 0;
  if (AnyDeviceHolds(&InputState::START)) g_PresentSuspended = 0;
  if (g_PresentSuspended == 0) {
    if (g_MediaControl) MovieStop(g_MediaControl);
    SetQuadColour(0xFFFFFFFFu);
    SetNormalBlend();
    DrawFullScreen(SLOT_FADE);
    g_FrameNo = SCENE_TITLE;
  }
}
