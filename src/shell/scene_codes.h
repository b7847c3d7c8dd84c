// The scene codes of g_FrameNo. Writing a scene's code starts it; its start then writes the odd code
// after it, under which the scene runs its frames.
#pragma once
#include <cstdint>

enum SceneCode : uint8_t {
  SCENE_TITLE = 0,
  SCENE_TITLE_FRAMES = 1,
  SCENE_STAGE = 10,
  SCENE_STAGE_FRAMES = 11,
  SCENE_ENDING = 20,
  SCENE_ENDING_FRAMES = 21,
  SCENE_LOGO = 30,  // the first scene of every run
  SCENE_LOGO_FRAMES = 31,
  SCENE_MOVIE = 40,
  SCENE_MOVIE_FRAMES = 41,
  SCENE_MENU = 50,
  SCENE_MENU_FRAMES = 51,
  SCENE_STAGE_SELECT = 60,
  SCENE_STAGE_SELECT_FRAMES = 61,
  SCENE_HOWTO = 70,
  SCENE_HOWTO_FRAMES = 71,
  SCENE_OPTIONS = 80,
  SCENE_OPTIONS_FRAMES = 81,
};

// Scene codes lie this far apart; the frame code is the start code plus one.
constexpr uint8_t kSceneCodeStep = 10;
