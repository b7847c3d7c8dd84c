// The fade overlay: the shared fade picture over the whole screen. It stands above the shared pictures, which
// name its slot and are themselves made of sprites, so it is not in sprite.cpp.
#include "shell/graphics.h"
#include "shell/shared_pictures.h"
#include "shell/sprite.h"

void DrawFadeOverlay(int32_t alpha) {
  SetQuadColour(AlphaWhite(alpha));
  SetNormalBlend();
  DrawFullScreen(SLOT_FADE);
  SetQuadColour(0xFFFFFFFFu);
}
