// The scene codes of g_FrameNo. Writing a scene's code starts it; its start then writes the odd code
// after it, under which the scene runs its frames.
#pragma once
#include <cstdint>

constexpr uint8_t SCENE_TITLE = 0;
constexpr uint8_t SCENE_TITLE_FRAMES = 1;
constexpr uint8_t SCENE_STAGE = 10;
constexpr uint8_t SCENE_STAGE_FRAMES = 11;
constexpr uint8_t SCENE_ENDING = 20;
constexpr uint8_t SCENE_ENDING_FRAMES = 21;
constexpr uint8_t SCENE_LOGO = 30;  // the first scene of every run
constexpr uint8_t SCENE_LOGO_FRAMES = 31;
constexpr uint8_t SCENE_MOVIE = 40;
constexpr uint8_t SCENE_MOVIE_FRAMES = 41;
constexpr uint8_t SCENE_MENU = 50;
constexpr uint8_t SCENE_MENU_FRAMES = 51;
constexpr uint8_t SCENE_STAGE_SELECT = 60;
constexpr uint8_t SCENE_STAGE_SELECT_FRAMES = 61;
constexpr uint8_t SCENE_HOWTO = 70;
constexpr uint8_t SCENE_HOWTO_FRAMES = 71;
constexpr uint8_t SCENE_OPTIONS = 80;
constexpr uint8_t SCENE_OPTIONS_FRAMES = 81;

// Scene codes lie this far apart; the frame code is the start code plus one.
constexpr uint8_t SCENE_CODE_STEP = 10;
