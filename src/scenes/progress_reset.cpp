// The reset value file and the progress reset built from it.
#include "scenes/progress_reset.h"

#include <cstdio>

#include "platform/files.h"
#include "play/progress_file.h"
#include "shell/global_registry.h"
#include "shell/text_reader.h"

// Reads a single number from a text file, and on request fills a whole progress table with one
// number and hands it to the progress writer, replacing every stage's entry.
const char g_ResetValueFileName[] = "text/menu/clearC2.txt";

void ReadResetValueFile(int32_t* value) {
  std::FILE* file = OpenFileForReading(g_ResetValueFileName, FileKind::Text, "r");
  if (!file) return;
  ReadInt(file, value);
  std::fclose(file);
}

void WriteProgressReset(int32_t value) {
  int32_t entries[STAGE_COUNT];
  for (int32_t& e : entries) e = value;
  WriteProgressFile(entries);
}
