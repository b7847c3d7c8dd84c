// Device creation with its three fallbacks, the texture slots and the two blend modes.
#include "shell/graphics.h"

#include <string_view>

#include "platform/debug.h"
#include "shell/global_registry.h"
#include "shell/main_window.h"

// Brings up the rendering device, holds the textures and font used with it, and sets how pictures
// blend. Textures are reached by slot index, and a load into a slot replaces what it held. Blend
// settings stay on the device until changed, so additive drawing lasts until SetNormalBlend is
// called.
PELLOX_GLOBAL(Texture* [kTextureSlots], g_Textures);
PELLOX_GLOBAL(Font*, g_Font, nullptr);

int32_t InitDirect3D(WindowHandle window, int32_t windowed) {
  bool w = windowed != 0;
  if (DeviceCreate(DeviceKind::GlHardware, window, w)) {
    PlatformDebugOutput("高性能ハード\n");
    return 0;
  }
  if (DeviceCreate(DeviceKind::GlBasic, window, w)) {
    PlatformDebugOutput("ハードウェアデバイス\n");
    return 0;
  }
  if (DeviceCreate(DeviceKind::Reference, window, w)) {
    PlatformDebugOutput("ソフトウェアデバイス\n");
    return 0;
  }
  ShowError(window, "DirectXデバイス生成失敗");
  return E_FAIL;
}

// Textures and font are released while the device still exists, and nulling each pointer keeps a
// second call from releasing it again.
void ReleaseDirect3D() {
  for (Texture*& t : g_Textures) {
    if (t) {
      DeviceReleaseTexture(t);
      t = nullptr;
    }
  }
  if (g_Font) {
    FontRelease(g_Font);
    g_Font = nullptr;
  }
  DeviceRelease();
}

int32_t LoadTexture(int slot, const char* path, uint32_t colourKey) {
  if (slot < 0 || slot >= kTextureSlots) return E_FAIL;
  if (g_Textures[slot]) {
    DeviceReleaseTexture(g_Textures[slot]);
    // Nulled before the load, so a load that writes nothing back cannot leave the slot pointing at
    // the released texture.
    g_Textures[slot] = nullptr;
  }
  return DeviceLoadTexture(path, colourKey, &g_Textures[slot]);
}

void LoadSlotPictures(WindowHandle window, std::span<const SlotPicture> pictures) {
  for (const SlotPicture& picture : pictures) {
    // The match is case-sensitive: a path ending in .BMP would be keyed on green.
    const bool bitmap = std::string_view(picture.path).ends_with(".bmp");
    if (LoadTexture(picture.slot, picture.path, bitmap ? kColourKeyWhite : kColourKeyGreen) == 0) continue;
    if (picture.name)
      ShowError(window, "%sをテクスチャとして読み込めませんでした", picture.name);
    else
      ShowError(window, "no_%dをテクスチャとして読み込めませんでした", picture.slot);
  }
}

void SetSceneRenderStates() {
  DeviceSetTextureAlphaOp(ALPHAOP_MODULATE);
  SetNormalBlend();
}

void SetNormalBlend() {
  DeviceSetAlphaBlendEnable(true);
  DeviceSetDestBlend(BLEND_INVSRCALPHA);
  DeviceSetSrcBlend(BLEND_SRCALPHA);
}

// Sets no source factor: it relies on the BLEND_SRCALPHA that SetNormalBlend leaves set.
void SetAdditiveBlend() {
  DeviceSetDestBlend(BLEND_INVSRCALPHA);
  DeviceSetAlphaBlendEnable(true);
  DeviceSetDestBlend(BLEND_ONE);
}
