// The options scene's own pictures, in slots 5 to 10.
#pragma once
#include "shell/graphics.h"

enum OptionsSlot : int {
  OPTIONS_SLOT_CARD = 5,           // the item cards
  OPTIONS_SLOT_NOISE = 6,          // four rows: the noise strip
  OPTIONS_SLOT_CHEVRONS = 7,       // four columns: the side chevrons
  OPTIONS_SLOT_TITLES = 8,         // three rows: item 0, item 1, back
  OPTIONS_SLOT_BACK = 9,           // the background pattern
  OPTIONS_SLOT_DESCRIPTIONS = 10,  // three rows: item 0, item 1, back
};

inline constexpr SlotPicture kOptionPictures[] = {
    {OPTIONS_SLOT_CARD, "img/menuKA.png"},     {OPTIONS_SLOT_NOISE, "img/noiz.png"},
    {OPTIONS_SLOT_CHEVRONS, "img/menuYA.png"}, {OPTIONS_SLOT_TITLES, "img/optionCA.png"},
    {OPTIONS_SLOT_BACK, "img/backMO.png"},     {OPTIONS_SLOT_DESCRIPTIONS, "img/noizMO3.png"},
};
