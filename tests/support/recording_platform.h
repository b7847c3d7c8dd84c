// The recording stand-in for the platform, for tests that drive the game's steps directly: a clock the test
// sets, sounds and pictures as tokens named by the slot that holds them, and the game's records (the
// headless backend's vocabulary, game_record.h) of the sound calls, the error boxes and the debugger output,
// with the quads drawn and the images presented.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "support/records.h"

namespace fake {

inline uint32_t g_Now = 0;                  // the clock's reading; a sleep advances it
inline std::vector<GameRecord> g_Records;   // sound calls, error boxes and debugger output, in order
inline std::vector<DrawRecord> g_Draws;     // every clear and quad
inline bool g_AudioOpenFails = false;       // the mixer cannot be opened
inline std::vector<std::string> g_Missing;  // sound files that do not load
// Called with each image the device presents (the movie's frames); null: not recorded.
inline void (*g_OnImage)(const uint32_t* argb, int width, int height, int pitchPixels) = nullptr;

// Each service on its own; installing one clears the records it keeps.
void InstallClock();
void InstallAudio();
void InstallDevice();  // created at once
void InstallWindow();
// Clock, sound and device, with a token in every sound and texture slot; a sound slot's token stands for
// the file the game's table gives the slot, as though the title had loaded it.
void Install();
// Empties the slots again, so a later game in the same process never frees a token, and removes every
// service installed here.
void Uninstall();

// The sound records' text forms ("sound play-effect 8 wav/b_lost.wav"), and how often one was recorded.
std::vector<std::string> Sounds();
int Count(const std::string& sound);
// The UTF-8 texts of one kind of record (RecordKind::Error, RecordKind::Debug).
std::vector<std::string> Texts(RecordKind kind);
// The draws of one texture slot, in order.
std::vector<DrawRecord> DrawsOf(int slot);

}  // namespace fake
