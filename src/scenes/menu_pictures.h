// The ball menu's own pictures, in slots 5 to 14.
#pragma once
#include "shell/graphics.h"

enum MenuSlot : int {
  MENU_SLOT_RINGS = 5,        // the rings picture
  MENU_SLOT_RING_BALLS = 6,   // four columns: the ring balls and their glow
  MENU_SLOT_ORBIT_BALLS = 7,  // four columns
  MENU_SLOT_HIGHLIGHT = 8,
  MENU_SLOT_NOISE = 9,        // four rows: the panels' noise strips
  MENU_SLOT_CHEVRONS = 10,    // loaded, not drawn by the menu
  MENU_SLOT_BACK = 11,        // the scrolling background columns
  MENU_SLOT_FRAMES = 12,      // the spinning frames around the highlight
  MENU_SLOT_RIGHT_TEXT = 13,  // four rows, one per choice: the right panel's text
  MENU_SLOT_LEFT_TEXT = 14,   // the same for the left panel
};

inline constexpr SlotPicture kMenuPictures[] = {
    {MENU_SLOT_RINGS, "img/menuRI.png"},       {MENU_SLOT_RING_BALLS, "img/menuSQ.png"},
    {MENU_SLOT_ORBIT_BALLS, "img/menuBA.png"}, {MENU_SLOT_HIGHLIGHT, "img/menuKA.png"},
    {MENU_SLOT_NOISE, "img/noiz.png"},         {MENU_SLOT_CHEVRONS, "img/menuYA.png"},
    {MENU_SLOT_BACK, "img/backMO.png"},        {MENU_SLOT_FRAMES, "img/selectME2.png"},
    {MENU_SLOT_RIGHT_TEXT, "img/noizMO.png"},  {MENU_SLOT_LEFT_TEXT, "img/noizMO2.png"},
};
