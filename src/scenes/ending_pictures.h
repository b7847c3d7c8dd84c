// The ending scene's own pictures, in slots 5 and 6.
#pragma once
#include "shell/graphics.h"

enum EndingSlot : int {
  ENDING_SLOT_STAFF = 5,    // thirteen strips, one per staff line
  ENDING_SLOT_CREDITS = 6,  // the credits image
};

// A picture that fails is named by its file.
inline constexpr SlotPicture kEndingPictures[] = {
    {ENDING_SLOT_STAFF, "img/staff.png"},
    {ENDING_SLOT_CREDITS, "img/mirelwood.png"},
};
