// The game-wide pictures and their texture slots. The title scene loads them all each time it starts;
// every scene may draw them. The slots 5 to 15 between them belong to each scene's own pictures.
#pragma once
#include "shell/graphics.h"
#include "shell/sprite.h"

enum SharedSlot : int {
  SLOT_BLACK = 0,        // darkening, bars and panels
  SLOT_WHITE = 1,        // the ending's sparkles
  SLOT_MENU_BACK = 2,    // the menus' backdrop
  SLOT_CAPTIONS = 3,     // 14 rows of captions: pause items, menu choices, option values
  SLOT_RINGS = 4,        // rings and highlights, four columns
  SLOT_INTRO_LEFT = 20,  // the stage scene's intro doors
  SLOT_INTRO_RIGHT = 21,
  SLOT_CLEAR_UP = 22,  // the clear doors
  SLOT_CLEAR_DOWN = 23,
  SLOT_MISS_UP = 24,  // the miss doors
  SLOT_MISS_DOWN = 25,
  SLOT_HOWTO_INTRO_RIGHT = 26,  // the how-to scene's intro doors
  SLOT_HOWTO_INTRO_LEFT = 27,
  SLOT_DOOR_NUMBERS = 28,  // digits above, the stage labels below
  SLOT_INTRO_SIGN = 29,    // the signs on the closed doors
  SLOT_CLEAR_SIGN = 30,
  SLOT_MISS_SIGN = 31,
  SLOT_HOWTO_INTRO_SIGN = 32,  // also under the how-to scene's fade-in
  SLOT_HINT = 33,              // the hint strip, five rows
  SLOT_FADE = 40,              // the fade overlay
};

// In load order; a picture that fails is named by its slot.
inline constexpr SlotPicture kSharedPictures[] = {
    {SLOT_BLACK, "img/black.png"},
    {SLOT_WHITE, "img/white.png"},
    {SLOT_MENU_BACK, "img/backME.png"},
    {SLOT_CAPTIONS, "img/menuCA.png"},
    {SLOT_RINGS, "img/menuSE.png"},
    {SLOT_INTRO_LEFT, "img/doorSL.png"},
    {SLOT_INTRO_RIGHT, "img/doorSR.png"},
    {SLOT_CLEAR_UP, "img/doorCU.png"},
    {SLOT_CLEAR_DOWN, "img/doorCD.png"},
    {SLOT_MISS_UP, "img/doorMU.png"},
    {SLOT_MISS_DOWN, "img/doorMD.png"},
    {SLOT_HOWTO_INTRO_RIGHT, "img/doorHR.png"},
    {SLOT_HOWTO_INTRO_LEFT, "img/doorHL.png"},
    {SLOT_DOOR_NUMBERS, "img/doorNo.png"},
    {SLOT_INTRO_SIGN, "img/doorSW.png"},
    {SLOT_CLEAR_SIGN, "img/doorCH.png"},
    {SLOT_MISS_SIGN, "img/doorMH.png"},
    {SLOT_HOWTO_INTRO_SIGN, "img/doorHH.png"},
    {SLOT_HINT, "img/stand.png"},
};
// Loaded apart from the list, by the logo scene and again by the title scene, each with its own text.
inline constexpr SlotPicture kFadePicture = {SLOT_FADE, "img/now.png"};

// Pictures that several scenes draw at the same places.
inline constexpr PlacedSprite kBlueBackdrop = {  // the menus' backdrop over the whole screen
    SLOT_MENU_BACK, 320.0f, 240.0f, 320.0f, 240.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0xFF0000FFu};
inline constexpr PlacedSprite kTopBar = {  // the black bars across the top and the bottom
    SLOT_BLACK, 320.0f, 30.0f, 320.0f, 40.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0xFFFFFFFFu};
inline constexpr PlacedSprite kBottomBar = {  // opaque, like the top bar
    SLOT_BLACK, 320.0f, 450.0f, 320.0f, 40.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0xFFFFFFFFu};
