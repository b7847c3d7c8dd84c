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

std::string Played(int slot) {
  for (const SoundFile& s : kSoundFiles)
    if (s.slot == slot)
      return RecordText(MakeRecord(RecordKind::Sound, s.isMidi ? "play-music" : "play-effect", slot, s.path));
  ADD_FAILURE() << "sound slot " << slot << " has no file";
  return "";
}

std::string StoppedAll() { return RecordText(MakeRecord(RecordKind::Sound, "stop-all")); }
