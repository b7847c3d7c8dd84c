// The busiest frame the game draws, in kind and size: full-screen layers, a field of blocks, small sprites
// (some turned or glowing), half-transparent doors and a fade, about 3.6 million pixels in 221 quads.
#pragma once
#include <cstdint>

struct Texture;

struct BusyFrameTextures {
  Texture* layers[3];  // opaque, keyed and half-keyed backgrounds
  Texture* blocks;     // a sheet of keyed blocks
  Texture* door;
};

BusyFrameTextures MakeBusyFrameTextures();
void ReleaseBusyFrameTextures(BusyFrameTextures* t);
// Draws one frame into the back buffer; frame moves the scrolling layers and turning sprites.
void DrawBusyFrame(const BusyFrameTextures& t, int frame);
