// The title scene: loads every game-wide picture and every sound, then shows the title with the pulsing
// hint until START fades it out into the menu.
#include "platform/device.h"
#include "scenes/hint_pulse.h"
#include "scenes/scenes.h"
#include "shell/frame.h"
#include "shell/global_registry.h"
#include "shell/graphics.h"
#include "shell/input.h"
#include "shell/scene_codes.h"
#include "shell/scene_fade.h"
#include "shell/shared_pictures.h"
#include "shell/sound.h"
#include "shell/sound_slots.h"
#include "shell/sprite.h"

PELLOX_FILE_GLOBAL(uint8_t, g_TitleFadingIn, 1);
PELLOX_FILE_GLOBAL(int32_t, g_TitleFadeAlpha, 255);
PELLOX_FILE_GLOBAL(uint8_t, g_TitleStartPressed, 0);

namespace {

// START during the fade-in turns the overlay back up from where it stands.
constexpr SceneFade kTitleFade = OneOverlayFade(&g_TitleFadeAlpha, &g_TitleFadingIn, &g_TitleStartPressed,
                                                FADE_IN_ENDS_AFTER_DRAW, 3, FADE_OUT_UNCAPPED);

}  // namespace

void InitTitleScene(WindowHandle window) {
  LoadSlotPictures(window, kTitlePictures);
  SetSceneRenderStates();
  for (const SoundFile& s : kSoundFiles) LoadSound(s.slot, s.path, s.isMidi);
  g_SceneFrame = 0;
  ClearPendingInput(false);
  g_TitleStartPressed = 0;
  g_TitleFadingIn = 1;
  g_TitleFadeAlpha = 255;
  g_FrameNo = SCENE_TITLE_FRAMES;
}

void RunTitleScene(WindowHandle) {
  if (g_SceneFrame == 0) PlayMusic(MUSIC_TITLE);
  g_SceneFrame += 1;
  DeviceClear(0xFF000000u);

  SetQuadColour(0xFFFFFFFFu);
  DrawFullScreen(TITLE_SLOT_TITLE);

  SetQuadColour(AlphaWhite(g_HintPulseAlpha));
  SetAdditiveBlend();
  StepHintPulse();
  DrawSprite(SLOT_HINT, 90.0f, 460.0f, 250.0f, 25.0f, 0.0f, 0.0f, 1.0f, 0.2f);

  TakeEachPress(&InputState::START, [] {
    g_TitleStartPressed = 1;
    StopAllSounds();
    PlayEffect(SOUND_TITLE_START);
  });

  if (!StepSceneFade(kTitleFade)) return;
  g_TitleStartPressed = 0;
  StopAllSounds();
  PlayMusic(MUSIC_MENU);
  g_FrameNo = SCENE_MENU;
}
