// Where the stage scene's fade-out leads (g_LeaveDestination): a scene code, or none chosen yet.
#pragma once
#include <cstdint>

#include "shell/scene_codes.h"

constexpr uint8_t LEAVE_NOT_CHOSEN = 0;
