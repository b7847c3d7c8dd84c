// Fuzzes the stage file: any bytes as "text/Cmap/stage1.txt", with a good ball queue, played for a while.
#include "support/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  EnterFuzzFolder();
  WriteText("text/Cmap/item1.txt",
            "21 3  0 3 1 5 2 7 3 9 0 0 1 1 2 2 3 3 0 20 1 20 2 20 3 20 0 -1 1 -5 2 100 3 4 0 6 1 8 2 10 3 12 0 14");
  WriteInput("text/Cmap/stage1.txt", data, size);
  PlayFuzzStage();
  return 0;
}
