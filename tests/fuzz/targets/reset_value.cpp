// Fuzzes the reset value file: any bytes as "text/menu/clearC2.txt", read as the options and the ending
// read it, then written into the progress record as they write it.
#include "play/progress_file.h"
#include "scenes/progress_reset.h"
#include "support/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  EnterFuzzFolder();
  WriteInput("text/menu/clearC2.txt", data, size);
  int32_t value = -7;
  ReadResetValueFile(&value);
  WriteProgressReset(value);
  int32_t entries[STAGE_COUNT];
  ReadProgressFile(entries);
  for (int32_t e : entries) FUZZ_CHECK(e >= -9 && e <= 9);
  return 0;
}
