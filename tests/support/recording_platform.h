// The recording stand-in for the platform, for tests that drive the game's steps directly: a clock the test
// sets, sounds and pictures as tokens whose calls are told by the slot that holds them, and records of the
// sound calls, the quads drawn, the images presented, the error boxes and the debugger output.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/backend.h"

namespace fake {

struct Draw {
  int slot;  // the texture slot whose token was bound, -1 for none
  QuadVertex quad[4];
  bool additive;  // drawn with destination blend one
};

inline uint32_t g_Now = 0;                 // the clock's reading; a sleep advances it
inline std::vector<std::string> g_Sounds;  // "music 26", "effect 9", "stop"
inline std::vector<Draw> g_Draws;
inline std::vector<std::string> g_Errors;  // UTF-8 texts of the error boxes
inline std::vector<std::string> g_Debug;   // UTF-8 debugger output
// Called with each image the device presents (the movie's frames); null: not recorded.
inline void (*g_OnImage)(const uint32_t* argb, int width, int height, int pitchPixels) = nullptr;

// Each service on its own, its records cleared.
void InstallClock();
void InstallAudio();
void InstallDevice();  // created at once
void InstallWindow();
// Clock, sound and device, with a token in every sound and texture slot.
void Install();
// Empties the slots again, so a later game in the same process never frees a token, and removes every
// service installed here.
void Uninstall();

// The draws of one texture slot, in order; how often a sound call was recorded.
std::vector<Draw> DrawsOf(int slot);
int Count(const std::string& sound);

}  // namespace fake
