// The sound slots over the platform mixer.
#include "shell/sound.h"

#include "shell/global_registry.h"
#include "shell/main_window.h"

PELLOX_GLOBAL(Sound* [kSoundSlots], g_Segments);

bool InitMusic() {
  if (!AudioOpen()) {
    ShowError(g_hWnd, "DirectMusicPerformance8の初期化に失敗");
    return false;
  }
  return true;
}

// A slot out of range returns false without an error box; a failed load reports through ShowError
// and leaves the slot null.
bool LoadSound(int slot, const char* path, bool isMidi) {
  if (slot < 0 || slot >= kSoundSlots) return false;
  // The old sound goes before the new one is loaded, so a failed reload leaves the slot empty.
  if (g_Segments[slot]) {
    AudioFree(g_Segments[slot]);
    g_Segments[slot] = nullptr;
  }
  g_Segments[slot] = AudioLoad(path, isMidi);
  if (!g_Segments[slot]) {
    ShowError(g_hWnd, "%d 音ファイルのロードに失敗", slot);
    return false;
  }
  return true;
}

void PlayMusic(int slot) {
  if (slot >= 0 && slot < kSoundSlots) AudioPlayMusic(g_Segments[slot]);
}

void PlayEffect(int slot) {
  if (slot >= 0 && slot < kSoundSlots) AudioPlayEffect(g_Segments[slot]);
}

void StopAllSounds() { AudioStopAll(); }

bool StopAndFreeSounds() {
  AudioStopAll();
  // Taken by reference so that each freed slot is nulled and a second call finds nothing to free.
  for (Sound*& s : g_Segments) {
    if (s) {
      AudioFree(s);
      s = nullptr;
    }
  }
  return true;
}

bool CloseMusic() {
  AudioClose();
  return true;
}
