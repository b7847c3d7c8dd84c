// The stage scene's own pictures, in slots 5 to 15; the how-to scene draws with them too.
#pragma once
#include "shell/graphics.h"

enum StageSlot : int {
  STAGE_SLOT_FRAME = 5,    // the field frame; a patch of it covers the queue's round slots
  STAGE_SLOT_BLOCKS = 6,   // 10 shimmer columns by 15 code rows
  STAGE_SLOT_BALLS = 7,    // one column per ball type
  STAGE_SLOT_BARREL = 8,   // the launcher, pointing up when unrotated
  STAGE_SLOT_GLOW = 9,     // one trail glow per ball type
  STAGE_SLOT_BARS = 10,    // row b - 1 shows a bounce budget of b
  STAGE_SLOT_LABEL = 11,   // the stage label
  STAGE_SLOT_DIGITS = 12,  // large digits above, small below
  STAGE_SLOT_LAYERS = 13,  // the background: upper 70 % and lower 30 %
  STAGE_SLOT_SET = 14,     // the round lamp: unlit left half, lit right half
  STAGE_SLOT_STRIPS = 15,  // the aim preview's strips, one column per ball type
};

inline constexpr SlotPicture kStagePictures[] = {
    {STAGE_SLOT_FRAME, "img/backC.png"},   {STAGE_SLOT_BLOCKS, "img/block.png"}, {STAGE_SLOT_BALLS, "img/button2.png"},
    {STAGE_SLOT_BARREL, "img/player.png"}, {STAGE_SLOT_GLOW, "img/o-ra.png"},    {STAGE_SLOT_BARS, "img/ref.png"},
    {STAGE_SLOT_LABEL, "img/stage2.png"},  {STAGE_SLOT_DIGITS, "img/point.png"}, {STAGE_SLOT_LAYERS, "img/gra.png"},
    {STAGE_SLOT_SET, "img/set.png"},       {STAGE_SLOT_STRIPS, "img/line.png"},
};
