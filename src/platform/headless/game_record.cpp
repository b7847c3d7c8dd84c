// The records' names, text form and slot lookups.
#include "platform/headless/game_record.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

const char* RecordKindName(RecordKind kind) {
  // In the order of RecordKind.
  static constexpr const char* kNames[] = {"question", "error", "debug", "title", "window", "device",
                                           "texture",  "input", "sound", "movie", "file"};
  // The kind indexes the table with no range check, so a new RecordKind needs its name at the same
  // position here.
  return kNames[static_cast<int>(kind)];
}

GameRecord MakeRecord(RecordKind kind, const char* op, int slot, const char* text, int64_t value, const void* handle) {
  // frame stays at its default of -1, since no argument sets it.
  GameRecord r;
  r.kind = kind;
  std::snprintf(r.op, sizeof r.op, "%s", op ? op : "");
  r.slot = slot;
  std::snprintf(r.text, sizeof r.text, "%s", text ? text : "");
  r.value = value;
  r.handle = handle;
  return r;
}

int FormatRecord(const GameRecord& record, char* out, size_t size) {
  // Only the length shrinks, the record stays untouched; a text of nothing but newlines counts as
  // empty and loses its separator too.
  size_t textLength = std::strlen(record.text);
  while (textLength > 0 && record.text[textLength - 1] == '\n') --textLength;
  // Each part brings its own leading space, so an absent one leaves no gap. Values 0 and -1 still
  // print; only kRecordNoValue is left out.
  char slot[16] = "", value[24] = "";
  if (record.slot >= 0) std::snprintf(slot, sizeof slot, " %d", record.slot);
  if (record.value != kRecordNoValue) std::snprintf(value, sizeof value, " %" PRId64, record.value);
  return std::snprintf(out, size, "%s%s%s%s%s%.*s%s", RecordKindName(record.kind), record.op[0] ? " " : "", record.op,
                       slot, textLength ? " " : "", static_cast<int>(textLength), record.text, value);
}

int RecordSoundSlot(const RecordSlots& slots, const Sound* sound) {
  // The lowest matching slot wins. Without the null test, a null sound would match the first empty
  // slot.
  for (int i = 0; i < slots.soundCount; ++i)
    if (sound && slots.sounds[i] == sound) return i;
  return -1;
}

int RecordTextureSlot(const RecordSlots& slots, const Texture* texture) {
  if (!texture) return -1;
  for (int i = 0; i < slots.textureCount; ++i)
    if (slots.textures[i] == texture) return i;
  // Differs from the -1 for null, though FormatRecord prints neither.
  return -2;
}
