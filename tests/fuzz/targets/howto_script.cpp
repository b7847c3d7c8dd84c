// Fuzzes the how-to script: any bytes as "text/Chowto/howto_s.txt", read at the tutorial's first running
// frame and played for a few seconds on small tutorial stages with a few messages.
#include "support/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  EnterFuzzFolder();
  WriteText("text/Chowto/howtomes.txt", "title // //\none two three\nfour // //\nfive six //\n");
  WriteInput("text/Chowto/howto_s.txt", data, size);
  PlayFuzzHowTo(300);
  return 0;
}
