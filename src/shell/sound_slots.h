// The sound slots and their files, as the content manifest lists them. The title scene loads every one each
// time it starts; the stage-select, how-to and ending starts load their own music again.
#pragma once
#include "shell/sound.h"

enum SoundSlot : int {
#define EFFECT(slot, number, ...) slot = number,
#define TUNE(slot, number, ...) slot = number,
#define TUNE_AGAIN(slot, number, ...) slot = number,
#include "shell/content_manifest.def"
};

struct SoundFile {
  int slot;
  const char* path;
  bool isMidi;  // music loops for ever; effects play once
};

// In load order.
inline constexpr SoundFile kSoundFiles[] = {
#define EFFECT(slot, number, file, ...) {slot, file, false},
#define TUNE(slot, number, file, ...) {slot, file, true},
#define TUNE_AGAIN(slot, number, file) {slot, file, true},
#include "shell/content_manifest.def"
};

// Loads the slot again from its file in the table above.
inline void ReloadSound(SoundSlot slot) {
  for (const SoundFile& s : kSoundFiles)
    if (s.slot == slot) LoadSound(s.slot, s.path, s.isMidi);
}
