// The stage-select scene's own pictures, in slots 5 to 10.
#pragma once
#include "shell/graphics.h"

enum SelectSlot : int {
  SELECT_SLOT_CURSOR = 5,    // the two cursor rings
  SELECT_SLOT_BANDS = 6,     // the six background bands
  SELECT_SLOT_ROWS = 7,      // the carousel rows, in three thirds
  SELECT_SLOT_CHEVRONS = 8,  // its third and fourth quarters
  SELECT_SLOT_PANEL = 9,     // the number panel
  SELECT_SLOT_CLEAR = 10,    // loaded, never drawn
};

inline constexpr SlotPicture kSelectPictures[] = {
    {SELECT_SLOT_CURSOR, "img/selectME.png"}, {SELECT_SLOT_BANDS, "img/backMO2.png"},
    {SELECT_SLOT_ROWS, "img/select.png"},     {SELECT_SLOT_CHEVRONS, "img/menuYA.png"},
    {SELECT_SLOT_PANEL, "img/stage.png"},     {SELECT_SLOT_CLEAR, "img/clear.png"},
};
