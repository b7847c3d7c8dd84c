// The content manifest as the tests read it: every file the generators make (a picture with the size the
// game samples it at), which scene starts load each picture table, and small fixtures built from the tables.
// A table written out in a test would leave a new picture or sound out; these follow the manifest.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "shell/pictures.h"
#include "shell/scene_codes.h"
#include "shell/sound_slots.h"
#include "support/headless_game.h"

struct MadePicture {
  const char* path;
  int width, height;
};

// clang-format off
inline constexpr MadePicture kMadePictures[] = {
#define PICTURE(slot, number, file, failure, group, drawing, width, height) {file, width, height},
#include "shell/content_manifest.def"
};
// Each made sound with the slot of the row that makes it.
struct MadeSound {
  int slot;
  const char* path;
};
inline constexpr MadeSound kMadeEffects[] = {
#define EFFECT(slot, number, file, ...) {slot, file},
#include "shell/content_manifest.def"
};
inline constexpr MadeSound kMadeTunes[] = {
#define TUNE(slot, number, file, ...) {slot, file},
#include "shell/content_manifest.def"
};
// clang-format on

struct PictureTable {
  std::span<const SlotPicture> pictures;
  std::vector<uint8_t> scenes;  // the scene codes whose start loads it
};
inline const std::vector<PictureTable>& PictureTables() {
  static const std::vector<PictureTable> tables = {
#define PICTURE_TABLE(table, slots, ...) {table, {__VA_ARGS__}},
#include "shell/content_manifest.def"
  };
  return tables;
}

// The error box of a picture of a table that cannot be loaded (Shift-JIS, as the tests' literals are).
inline std::string PictureFailure(const SlotPicture& picture) {
  const std::string name = picture.name ? picture.name : "no_" + std::to_string(picture.slot);
  return name + "をテクスチャとして読み込めませんでした";
}

// The file a sound slot loads; null for an empty slot.
inline const char* SoundFileOf(int slot) {
  for (const SoundFile& s : kSoundFiles)
    if (s.slot == slot) return s.path;
  return nullptr;
}

// A tiny picture for every file of the table, under root.
inline void WriteTinyPictures(const std::string& root, std::span<const SlotPicture> table) {
  for (const SlotPicture& picture : table) WriteTinyPng(root + "/" + picture.path);
}
