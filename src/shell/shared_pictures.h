// The game-wide pictures every scene may draw: their slots (the title's table in shell/pictures.h) and the
// places several scenes draw them at.
#pragma once
#include "shell/pictures.h"
#include "shell/sprite.h"

// Pictures that several scenes draw at the same places.
inline constexpr PlacedSprite kBlueBackdrop = {  // the menus' backdrop over the whole screen
    SLOT_MENU_BACK, 320.0f, 240.0f, 320.0f, 240.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0xFF0000FFu};
inline constexpr PlacedSprite kTopBar = {  // the black bars across the top and the bottom
    SLOT_BLACK, 320.0f, 30.0f, 320.0f, 40.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0xFFFFFFFFu};
inline constexpr PlacedSprite kBottomBar = {  // opaque, like the top bar
    SLOT_BLACK, 320.0f, 450.0f, 320.0f, 40.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0xFFFFFFFFu};
