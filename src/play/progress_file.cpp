// Reader and writer of the progress record, shared by play, stage select, options and the ending.
#include "play/progress_file.h"

#include <cstdio>

#include "platform/files.h"
#include "shell/text_reader.h"

const char g_ProgressFileName[] = "text/menu/clearC.txt";

void ReadProgressFile(int32_t entries[STAGE_COUNT]) {
  for (int i = 0; i < STAGE_COUNT; ++i) entries[i] = 0;
  std::FILE* file = std::fopen(g_ProgressFileName, "r");
  if (!file) return;
  for (int i = 0; i < STAGE_COUNT; ++i)
    if (!ReadInt(file, &entries[i])) break;
  std::fclose(file);
}

bool WriteProgressFile(const int32_t entries[STAGE_COUNT]) {
  char text[STAGE_COUNT * 2 + 1];
  for (int i = 0; i < STAGE_COUNT; ++i) {
    int32_t v = entries[i] < 0 ? 0 : entries[i] > 9 ? 9 : entries[i];
    std::snprintf(text + 2 * i, 3, "%2d", v);
  }
  return PlatformWriteFileAtomic(g_ProgressFileName, text, STAGE_COUNT * 2);
}
