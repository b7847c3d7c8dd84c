// The menu's control: UP and DOWN turn the rings a quarter and move the choice, START takes it, and the
// fades lead in and out to the chosen scene.
#include "scenes/menu.h"
#include "shell/frame.h"
#include "shell/global_registry.h"
#include "shell/input.h"
#include "shell/main_window.h"
#include "shell/scene_codes.h"
#include "shell/scene_fade.h"
#include "shell/shared_pictures.h"
#include "shell/sound.h"
#include "shell/sound_slots.h"
#include "shell/sprite.h"

PELLOX_GLOBAL(uint8_t, g_MenuTurning, 0);
PELLOX_GLOBAL(int32_t, g_MenuTurnFrames, 0);
PELLOX_FILE_GLOBAL(int32_t, g_MenuSavedHiddenSlot, 0);
PELLOX_GLOBAL(uint8_t, g_MenuLastWasUp, 0);
PELLOX_GLOBAL(uint8_t, g_MenuLastWasDown, 1);

namespace {

constexpr int kTurnFrames = 19;  // 18 steps of 5 degrees, then the turn ends

void ReverseAllBalls() {
  for (MenuSprite& ball : g_MenuOrbitBalls) ball.speed = -ball.speed;
  for (MenuSprite& ball : g_MenuRingBalls) ball.speed = -ball.speed;
}

// step is +1 for UP, -1 for DOWN; the cursor and the hidden slot both wrap within 0..3.
void StartTurn(int32_t step) {
  bool up = step > 0;
  if (up ? g_MenuLastWasDown == 1 : g_MenuLastWasUp == 1) ReverseAllBalls();
  g_MenuLastWasUp = up ? 1 : 0;
  g_MenuLastWasDown = up ? 0 : 1;
  g_MenuTurning = 1;
  g_MenuSettled = 0;
  g_MenuCursor = (g_MenuCursor + step + 4) % 4;
  g_MenuSavedHiddenSlot = (g_MenuHiddenSlot + step + 4) % 4;
  g_MenuHiddenSlot = 100;
  PlayEffect(SOUND_TURN);
}

bool CanTurn() { return g_MenuTurning == 0 && g_MenuDeciding == 0; }

// A turn drops the alpha to 0 (the panels' step), so the fade-in ends before it draws; out by 5 a frame.
constexpr SceneFade kMenuFade =
    OneOverlayFade(&g_MenuFadeAlpha, &g_MenuFadingIn, &g_MenuLeaving, FADE_IN_ENDS_BEFORE_DRAW, 5, FADE_OUT_UNCAPPED);

}  // namespace

void UpdateMenuCursor() {
  // A started turn refuses every further device: one answer for all of them.
  if (AnyDeviceHolds(&InputState::UP) && CanTurn()) StartTurn(+1);
  if (AnyDeviceHolds(&InputState::DOWN) && CanTurn()) StartTurn(-1);

  if (g_MenuTurning != 1) return;
  if (++g_MenuTurnFrames < kTurnFrames) {
    for (MenuSprite& ball : g_MenuRingBalls) ball.angle += ball.speed;
  } else {
    g_MenuTurnFrames = 0;
    g_MenuTurning = 0;
    g_MenuHiddenSlot = g_MenuSavedHiddenSlot;
  }
}

void UpdateMenuDecision() {
  TakeEachPress(
      &InputState::START, [] { return g_MenuFadingIn == 0; },
      [] {
        g_MenuDeciding = 1;
        g_MenuLeaving = 1;
        PlayEffect(SOUND_DECIDE);
      });
  if (g_MenuDeciding != 1) return;
  MenuSprite& zoom = g_MenuPanels[2];
  if (zoom.sizeX <= 500.0f) zoom.sizeX += 15.0f;
  if (zoom.sizeY <= 500.0f) zoom.sizeY += 15.0f;
  if (zoom.angle >= -800.0f) zoom.angle -= 20.0f;
  DrawSpriteRotated(SLOT_RINGS, kScreenCentreX, kScreenCentreY, zoom.sizeX, zoom.sizeY, zoom.angle, 0.25f, 0.0f, 0.5f,
                    1.0f);
}

void UpdateMenuFades() {
  if (!StepSceneFade(kMenuFade)) return;

  g_MenuDeciding = 0;
  switch (g_MenuCursor) {
    case 0:
      g_FrameNo = SCENE_STAGE_SELECT;
      break;
    case 1:
      g_FrameNo = SCENE_HOWTO;
      break;
    case 2:
      g_FrameNo = SCENE_OPTIONS;
      break;
    case 3:
      PostQuitMessage(0);
      break;
  }
  StopAllSounds();
}
