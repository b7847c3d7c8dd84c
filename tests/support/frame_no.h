// What the tests write into g_FrameNo: the scene codes by the game's own names, a code no scene has, and the
// text form that the runner's --set takes and its --watch prints.
#pragma once
#include <cstdint>
#include <string>

#include "shell/scene_codes.h"

// A code of g_FrameNo that no scene has: the frames run the shell alone.
constexpr uint8_t kNoScene = 2;

// "g_FrameNo=CODE".
inline std::string FrameNoText(int code) { return "g_FrameNo=" + std::to_string(code); }
