// The 32 sound slots: WAV effects (secondary) over one looping MIDI tune (primary).
#pragma once
#include "platform/audio.h"

constexpr int kSoundSlots = 32;

extern Sound* g_Segments[kSoundSlots];

bool InitMusic();
bool LoadSound(int slot, const char* path, bool isMidi);
void PlayMusic(int slot);
void PlayEffect(int slot);
void StopAllSounds();
bool StopAndFreeSounds();
bool CloseMusic();
