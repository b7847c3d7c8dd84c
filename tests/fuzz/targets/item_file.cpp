// Fuzzes the item file: any bytes as "text/Cmap/item1.txt", on a field with every kind of cell, played for
// a while.
#include <string>

#include "support/fuzz_support.h"

namespace {

// Every code 0..14 in turn, with targets spread over the field.
std::string MixedStage() {
  std::string text;
  for (int cell = 0; cell < 264; ++cell) {
    int code = cell % 17 < 15 ? cell % 17 : 10;
    if (cell / 11 >= 18) code = 0;  // room in front of the launcher
    text += std::to_string(code) + (cell % 11 == 10 ? "\n" : " ");
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  EnterFuzzFolder();
  static const std::string stage = MixedStage();
  WriteText("text/Cmap/stage1.txt", stage.c_str());
  WriteInput("text/Cmap/item1.txt", data, size);
  PlayFuzzStage();
  return 0;
}
