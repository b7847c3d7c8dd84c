// The ball menu's scene pair: the start that loads its pictures and balls, and the frame's fixed steps.
#include "scenes/menu.h"

#include "platform/device.h"
#include "scenes/scenes.h"
#include "shell/frame.h"
#include "shell/global_registry.h"
#include "shell/graphics.h"
#include "shell/input.h"
#include "shell/main_window.h"
#include "shell/pictures.h"
#include "shell/scene_codes.h"
#include "shell/sound.h"
#include "shell/sound_slots.h"

PELLOX_RECORDS(MenuSprite[3], g_MenuPanels, kMenuSpriteFields);
PELLOX_GLOBAL(uint8_t, g_MenuFirstEntry, 1);
PELLOX_GLOBAL(int32_t, g_MenuCursor, 0);
PELLOX_GLOBAL(int32_t, g_MenuFadeAlpha, 255);
PELLOX_GLOBAL(uint8_t, g_MenuFadingIn, 1);
PELLOX_GLOBAL(uint8_t, g_MenuDeciding, 0);
PELLOX_GLOBAL(uint8_t, g_MenuLeaving, 0);

void InitMenuScene(WindowHandle window) {
  LoadSlotPictures(window, kMenuPictures);
  SetSceneRenderStates();

  ReadMenuBallFile(kMenuBallFileName);
  // The ring balls are built on the first visit only; later visits find them at the angles and
  // speeds their last turns left.
  if (g_MenuFirstEntry == 1) {
    BuildMenuRingBalls();
    g_MenuFirstEntry = 0;
  }

  // Only the decision zoom is cleared; the two choice panels start from wherever they last stood.
  g_MenuPanels[2].sizeX = 0.0f;
  g_MenuPanels[2].sizeY = 0.0f;
  g_MenuPanels[2].angle = 0.0f;
  g_MenuCursor = 0;
  g_MenuFadeAlpha = 255;
  g_MenuDeciding = 0;
  g_MenuLeaving = 0;
  g_MenuFadingIn = 1;

  ClearPendingInput(false);
  g_FrameNo = SCENE_MENU_FRAMES;
}

void RunMenuScene(WindowHandle) {
  // The test reads the counter before raising it, so the music starts on frame 0 and later frames
  // leave it playing.
  if (g_SceneFrame++ == 0) PlayMusic(MUSIC_MENU);
  DeviceClear(0xFF000000u);
  DrawMenuBackground();
  DrawMenuRings();
  UpdateMenuOrbitBalls();
  UpdateMenuRingBalls();
  DrawMenuHighlight();
  DrawMenuCaption();
  DrawMenuPanels();
  // Input comes after the drawing, so a turn begun here first empties the panels in the next
  // frame.
  UpdateMenuCursor();
  UpdateMenuDecision();
  UpdateMenuFades();
}
