// Reader and writer of the progress record, shared by play, stage select, options and the ending. Saves
// from several instances of the game take turns under a lock, each applying its own change to the record
// as it stands at that moment; a record that is not as the game writes it is kept beside the new one.
#include "play/progress_file.h"

#include <cctype>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/debug.h"
#include "platform/files.h"
#include "shell/global_registry.h"
#include "shell/text_reader.h"

const char kProgressFileName[] = "text/menu/clearC.txt";

// Until a reading succeeds, nothing is written over an unreadable record.
PELLOX_FILE_GLOBAL(bool, g_ProgressRecordUnreadable, false);

namespace {

// Another instance holds the lock only for one write; past this it is taken for stuck.
constexpr int kLockWaitMs = 3000;

void Report(const char* format, ...) {
  char what[224], text[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(what, sizeof what, format, args);
  va_end(args);
  std::snprintf(text, sizeof text, "%s: %s\n", kProgressFileName, what);
  PlatformDebugOutput(text);
}

// How the record's numbers are written: as the game writes them, or in a form some editors save.
enum class Form { Plain, Utf8Marked, Utf16 };

struct Reading {
  int32_t entries[kStageCount] = {};
  int count = 0;      // numbers read
  bool whole = true;  // nothing in it but those numbers and white space
  Form form = Form::Plain;
  std::vector<unsigned char> bytes;  // the record as it stands
};

// A UTF-16 character as the one byte the reader sees: itself when it is ASCII, else a byte that is no
// number and no white space, so the reading stops there as at any stray byte.
char Narrow(unsigned unit) { return unit > 0 && unit < 0x80 ? static_cast<char>(unit) : '?'; }

// Whether b from start is UTF-16 of ASCII alone with no byte-order mark: every other byte 0.
bool LooksLikeUtf16(const std::vector<unsigned char>& b, bool littleEndian) {
  if (b.empty() || b.size() % 2 != 0) return false;
  for (size_t i = 0; i < b.size(); i += 2) {
    unsigned char low = littleEndian ? b[i] : b[i + 1], high = littleEndian ? b[i + 1] : b[i];
    if (high != 0 || low == 0 || low >= 0x80) return false;
  }
  return true;
}

// The record's text as the reader takes it: a leading UTF-8 byte-order mark dropped, UTF-16 (with its
// mark, or without one when every other byte is 0) narrowed to single bytes.
Form Decode(const std::vector<unsigned char>& b, std::string* text) {
  const size_t n = b.size();
  if (n >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) {
    text->assign(b.begin() + 3, b.end());
    return Form::Utf8Marked;
  }
  bool little = n >= 2 && b[0] == 0xFF && b[1] == 0xFE, big = n >= 2 && b[0] == 0xFE && b[1] == 0xFF;
  size_t start = little || big ? 2 : 0;
  if (!little && !big) {
    little = LooksLikeUtf16(b, true);
    big = !little && LooksLikeUtf16(b, false);
  }
  if (!little && !big) {
    text->assign(b.begin(), b.end());
    return Form::Plain;
  }
  text->clear();
  for (size_t i = start; i + 1 < n; i += 2)
    text->push_back(Narrow(little ? b[i] | b[i + 1] << 8u : b[i] << 8u | b[i + 1]));
  if ((n - start) % 2 != 0) text->push_back('?');
  return Form::Utf16;
}

// Skips white space as the number reader does; true at the end of the text.
bool AtEnd(std::FILE* file) {
  int c;
  do c = std::getc(file);
  while (c != EOF && std::isspace(c));
  if (c == EOF) return true;
  std::ungetc(c, file);
  return false;
}

// Up to thirty numbers read in order, as "%d" reads them, stopping at the first field that is not one;
// false when the text cannot be read at all.
bool Parse(std::string& text, Reading* r) {
  if (text.empty()) return true;
  std::FILE* file = fmemopen(text.data(), text.size(), "r");
  if (!file) return false;
  while (!AtEnd(file)) {
    if (r->count == kStageCount || !ReadInt(file, &r->entries[r->count])) {
      r->whole = false;
      break;
    }
    ++r->count;
  }
  std::fclose(file);
  return true;
}

// The record as it stands; false (and unreadable set) when one stands there but cannot be read. A missing
// record reads as no numbers at all.
bool ReadRecord(Reading* r, bool* unreadable) {
  *unreadable = false;
  if (!ReadWholeFile(kProgressFileName, FileKind::Text, r->bytes)) {
    *unreadable = PlatformPathExists(kProgressFileName);
    return !*unreadable;
  }
  std::string text;
  r->form = Decode(r->bytes, &text);
  if (Parse(text, r)) return true;
  *unreadable = true;
  return false;
}

bool AsTheGameWritesIt(const Reading& r) { return r.whole && r.form == Form::Plain; }

// Applies change to the record as it stands on disk now and writes the result, with other instances'
// saves kept out meanwhile.
template <typename Change>
bool WriteUnderLock(const Change& change) {
  Reading r;
  bool unreadable = false;
  ReadRecord(&r, &unreadable);
  if (unreadable || (g_ProgressRecordUnreadable && PlatformPathExists(kProgressFileName))) {
    Report("the progress record cannot be read, so it is not saved over");
    return false;
  }
  // What the game could not read in it may still hold progress: its bytes stay, under a name of their own.
  if (!AsTheGameWritesIt(r)) {
    char kept[256];
    if (!PlatformKeepBeside(kProgressFileName, r.whole ? "original" : "damaged", r.bytes.data(), r.bytes.size(), kept,
                            sizeof kept)) {
      if (errno == EDQUOT)
        Report(
            "the progress record could not be kept as it was (the copies kept beside it fill their room: "
            "remove some), so it is not saved over");
      else
        Report("the progress record could not be kept as it was (%s), so it is not saved over", std::strerror(errno));
      return false;
    }
    if (kept[0]) Report("the progress record as it was is kept as %s", kept);
  }
  change(r.entries);
  // Every value of -9..9 fits its two characters as it is (any non-zero one counts as cleared); only
  // values past that are bounded, to the nearest that fits.
  char text[kStageCount * 2 + 1];
  for (int i = 0; i < kStageCount; ++i) {
    int32_t v = r.entries[i] < -9 ? -9 : r.entries[i] > 9 ? 9 : r.entries[i];
    std::snprintf(text + 2 * i, 3, "%2d", v);
  }
  if (PlatformWriteFileAtomic(kProgressFileName, text, kStageCount * 2)) return true;
  Report("the progress could not be saved (%s)", std::strerror(errno));
  return false;
}

template <typename Change>
bool UpdateRecord(const Change& change) {
  int lock = PlatformLockFile(kProgressFileName, kLockWaitMs);
  if (lock < 0 && errno == EWOULDBLOCK) {
    Report("another instance of the game holds the progress record, so the progress is not saved now");
    return false;
  }
  // Where no lock can be had at all (a file system without locks, a folder this process may not list),
  // the save goes on alone, as saves did before they took turns.
  bool saved = WriteUnderLock(change);
  PlatformUnlockFile(lock);
  return saved;
}

}  // namespace

bool ReadProgressFile(int32_t entries[kStageCount]) {
  Reading r;
  bool read = ReadRecord(&r, &g_ProgressRecordUnreadable);
  for (int i = 0; i < kStageCount; ++i) entries[i] = read ? r.entries[i] : 0;
  if (!read) {
    Report("the progress record cannot be read");
    return false;
  }
  if (!AsTheGameWritesIt(r)) {
    const char* form = r.form == Form::Utf8Marked ? " (it starts with a byte-order mark)"
                       : r.form == Form::Utf16    ? " (it is in UTF-16)"
                                                  : "";
    if (r.whole)
      Report("the progress record is read as its numbers%s; it is kept as it is at the next save", form);
    else
      Report(
          "the progress record does not read whole%s: the entries after its first %d count as 0; it is kept as "
          "it is at the next save",
          form, r.count);
  }
  return true;
}

bool WriteProgressFile(const int32_t entries[kStageCount]) {
  return UpdateRecord([&](int32_t record[kStageCount]) {
    for (int i = 0; i < kStageCount; ++i) record[i] = entries[i];
  });
}

bool SaveProgressChanges(const int32_t entries[kStageCount], int32_t known[kStageCount]) {
  bool saved = UpdateRecord([&](int32_t record[kStageCount]) {
    for (int i = 0; i < kStageCount; ++i)
      if (entries[i] != known[i]) record[i] = entries[i];
  });
  if (saved)
    for (int i = 0; i < kStageCount; ++i) known[i] = entries[i];
  return saved;
}

void RemoveStaleProgressFiles() { PlatformRemoveStaleTemporaries(kProgressFileName); }
