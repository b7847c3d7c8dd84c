// The device, the 50 texture slots and the render states the scenes switch.
#pragma once
#include <cstdint>
#include <span>

#include "platform/device.h"
#include "platform/font.h"
#include "platform/window.h"

constexpr int32_t E_FAIL = static_cast<int32_t>(0x80004005u);
constexpr uint32_t kColourKeyGreen = 0xFF00FF00u;  // every PNG picture
constexpr uint32_t kColourKeyWhite = 0xFFFFFFFFu;  // the logo bitmap
constexpr int kTextureSlots = 50;

extern Texture* g_Textures[kTextureSlots];
extern Font* g_Font;  // made by CreateGameFont, released with the device

int32_t InitDirect3D(WindowHandle window, int32_t windowed);
void ReleaseDirect3D();
// Loads the picture into the slot, releasing what it held. 0 on success.
int32_t LoadTexture(int slot, const char* path, uint32_t colourKey);

// A picture a scene loads into a texture slot when it starts (the tables in shell/pictures.h).
struct SlotPicture {
  int slot;
  const char* path;
  const char* name;  // names it in the error box; null: named by its slot
};
// Loads each picture, a bitmap keyed on white and any other on green; one that fails is named in an error
// box and the rest still load.
void LoadSlotPictures(WindowHandle window, std::span<const SlotPicture> pictures);
void SetSceneRenderStates();
void SetNormalBlend();
void SetAdditiveBlend();
