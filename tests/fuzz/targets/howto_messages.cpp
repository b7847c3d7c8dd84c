// Fuzzes the how-to messages: any bytes as "text/Chowto/howtomes.txt", read at the tutorial's first running
// frame, every block shown in turn in the panel with the game font on the reference device.
#include <string>

#include "platform/device.h"
#include "shell/sprite.h"
#include "support/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  EnterFuzzFolder();
  UseReferenceDevice();
  if (CreateGameFont() != 0) FuzzFail(__FILE__, __LINE__, "no game font");
  // Forty message commands, each shown until START, on one tutorial stage.
  std::string script;
  for (int i = 0; i < 40; ++i) script += "9 0\n";
  WriteText("text/Chowto/howto_s.txt", script.c_str());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WriteInput("text/Chowto/howtomes.txt", data, size);
  PlayFuzzHowTo(240);
  return 0;
}
