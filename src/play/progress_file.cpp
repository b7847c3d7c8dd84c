// Reader and writer of the progress record, shared by play, stage select, options and the ending.
#include "play/progress_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/debug.h"
#include "platform/files.h"
#include "shell/global_registry.h"
#include "shell/text_reader.h"

const char g_ProgressFileName[] = "text/menu/clearC.txt";

// Until a reading succeeds, nothing is written over an unreadable record.
bool g_ProgressRecordUnreadable = false;
PELLOX_GLOBAL(g_ProgressRecordUnreadable);

namespace {

void Report(const char* what) {
  char text[160];
  std::snprintf(text, sizeof text, "%s: %s\n", g_ProgressFileName, what);
  PlatformDebugOutput(text);
}

// The record opened for reading; null when there is none or it cannot be read (unreadable then says so).
std::FILE* OpenRecord(bool* unreadable) {
  std::FILE* file = OpenFileForReading(g_ProgressFileName, FileKind::Text, "r");
  *unreadable = !file && PlatformPathExists(g_ProgressFileName);
  return file;
}

}  // namespace

bool ReadProgressFile(int32_t entries[STAGE_COUNT]) {
  for (int i = 0; i < STAGE_COUNT; ++i) entries[i] = 0;
  std::FILE* file = OpenRecord(&g_ProgressRecordUnreadable);
  if (g_ProgressRecordUnreadable) Report("the progress record cannot be read");
  if (!file) return !g_ProgressRecordUnreadable;
  for (int i = 0; i < STAGE_COUNT; ++i)
    if (!ReadInt(file, &entries[i])) break;
  std::fclose(file);
  return true;
}

bool WriteProgressFile(const int32_t entries[STAGE_COUNT]) {
  bool unreadable = false;
  if (std::FILE* file = OpenRecord(&unreadable)) std::fclose(file);
  if (unreadable || (g_ProgressRecordUnreadable && PlatformPathExists(g_ProgressFileName))) {
    Report("the progress record cannot be read, so it is not saved over");
    return false;
  }
  // Every value of -9..9 fits its two characters as it is (any non-zero one counts as cleared); only
  // values past that are bounded, to the nearest that fits.
  char text[STAGE_COUNT * 2 + 1];
  for (int i = 0; i < STAGE_COUNT; ++i) {
    int32_t v = entries[i] < -9 ? -9 : entries[i] > 9 ? 9 : entries[i];
    std::snprintf(text + 2 * i, 3, "%2d", v);
  }
  if (PlatformWriteFileAtomic(g_ProgressFileName, text, STAGE_COUNT * 2)) return true;
  char what[128];
  std::snprintf(what, sizeof what, "the progress could not be saved (%s)", std::strerror(errno));
  Report(what);
  return false;
}

void RemoveStaleProgressFiles() { PlatformRemoveStaleTemporaries(g_ProgressFileName); }
