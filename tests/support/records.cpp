// The records' text form for the tests, and the sound records they expect, named by slot.
#include "support/records.h"

#include <gtest/gtest.h>

#include "shell/sound_slots.h"

std::string RecordText(const GameRecord& record) {
  char text[512];
  FormatRecord(record, text, sizeof text);
  return text;
}

const char* SlotFile(int slot) {
  for (const SoundFile& s : kSoundFiles)
    if (s.slot == slot) return s.path;
  return nullptr;
}

namespace {

// Unlike SlotFile, a slot without a file fails the test. ADD_FAILURE does not stop it, so callers
// must still handle the null.
const SoundFile* TableEntry(int slot) {
  for (const SoundFile& s : kSoundFiles)
    if (s.slot == slot) return &s;
  ADD_FAILURE() << "sound slot " << slot << " has no file";
  return nullptr;
}

}  // namespace

// The table's isMidi picks the operation even when the file is the test's own, so the slot must
// have a table entry. Without one the result is an empty string.
std::string Played(int slot, const char* file) {
  const SoundFile* s = TableEntry(slot);
  return s ? RecordText(MakeRecord(RecordKind::Sound, s->isMidi ? "play-music" : "play-effect", slot, file)) : "";
}

std::string Played(int slot) {
  const SoundFile* s = TableEntry(slot);
  return s ? Played(slot, s->path) : "";
}

// The expected text names the table's file, so it does not match the freeing of a sound loaded
// from another path.
std::string Freed(int slot) {
  const SoundFile* s = TableEntry(slot);
  return s ? RecordText(MakeRecord(RecordKind::Sound, "free", slot, s->path)) : "";
}

std::string SoundLoadFailed(int slot) { return std::to_string(slot) + " 音ファイルのロードに失敗"; }

std::string StoppedAll() { return RecordText(MakeRecord(RecordKind::Sound, "stop-all")); }
