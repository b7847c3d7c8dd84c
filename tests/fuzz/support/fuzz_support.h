// What the fuzz targets share: a private game folder to write their input into, a virtual clock, and a
// check that turns a broken promise of a reader into a crash the fuzzer reports.
#pragma once
#include <cstddef>
#include <cstdint>

// Makes a fresh temporary folder (under TMPDIR) (text/Cmap, text/Chowto and text/menu inside) the working directory,
// and installs a virtual clock; once per process, later calls do nothing. The folder goes at exit.
void EnterFuzzFolder();
// Writes the bytes to path (relative to the folder) in place of what was there.
void WriteInput(const char* path, const uint8_t* data, size_t size);
void WriteText(const char* path, const char* text);
// The virtual clock that PlatformTimeMs reads.
void SetFuzzClock(uint32_t ms);
// Creates the reference device (drawing on one thread) and installs the FFmpeg movie player.
void UseReferenceDevice();

[[noreturn]] void FuzzFail(const char* file, int line, const char* what);
#define FUZZ_CHECK(cond) ((cond) ? (void)0 : FuzzFail(__FILE__, __LINE__, #cond))

// Both players start from the game's state as at program start, the device and font kept, so an input
// plays the same alone as after others.
// Plays the stage in the folder's "text/Cmap/stage1.txt" and "text/Cmap/item1.txt" for about a second of
// game time: the intro skipped, shots aimed, placed and launched, as a player would.
void PlayFuzzStage();

// Plays the how-to scene from its start for the given frames on the folder's tutorial files (written once
// by the first call where missing), with START pressed now and then to move the messages on.
void PlayFuzzHowTo(int frames);
