// Where the stage scene's fade-out leads (g_LeaveDestination): none chosen yet, or the scene chosen. A type
// of its own, so that a choice never passes for a scene code; each chosen one holds its scene's code.
#pragma once
#include <cstdint>

#include "shell/scene_codes.h"

enum class LeaveChoice : uint8_t {
  NotChosen = 0,
  StageSelect = SCENE_STAGE_SELECT,
  Menu = SCENE_MENU,
  Ending = SCENE_ENDING,
};

// The scene a chosen leave switches to.
constexpr uint8_t SceneOf(LeaveChoice chosen) { return static_cast<uint8_t>(chosen); }
