// Every scene's pictures, as the content manifest lists them: the names of each table's texture slots and
// the tables themselves, in load order, which each scene's start hands to LoadSlotPictures.
#pragma once
#include "shell/graphics.h"

// clang-format off
#define PICTURE_TABLE(table, slots, ...) enum slots : int {
#define PICTURE(slot, number, ...) slot = number,
#define PICTURE_AGAIN(slot, number, ...) slot = number,
#define END_PICTURE_TABLE() };
#include "shell/content_manifest.def"

#define BY_SLOT nullptr
#define PICTURE_TABLE(table, ...) inline constexpr SlotPicture table[] = {
#define PICTURE(slot, number, file, failure, ...) {slot, file, failure},
#define PICTURE_AGAIN(slot, number, file, failure) {slot, file, failure},
#define END_PICTURE_TABLE() };
#include "shell/content_manifest.def"
#undef BY_SLOT
// clang-format on
