// Which sound or texture slot holds a loaded object: fakes hand out tokens, and a call is told by its slot.
#pragma once
#include "shell/graphics.h"
#include "shell/sound.h"

inline int SoundSlot(const Sound* s) {
  for (int i = 0; i < SOUND_SLOTS; ++i)
    if (g_Segments[i] == s) return i;
  return -1;
}
inline int TextureSlot(const Texture* t) {
  for (int i = 0; i < TEXTURE_SLOTS; ++i)
    if (t && g_Textures[i] == t) return i;
  return -1;
}
