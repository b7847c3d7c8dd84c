// Fuzzes the menu's ball file: any bytes as "text/menu/ball.txt", read as the menu's start reads it, then
// the balls turned and drawn on the reference device for a few frames.
#include "platform/device.h"
#include "scenes/menu.h"
#include "shell/global_registry.h"
#include "support/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  EnterFuzzFolder();
  UseReferenceDevice();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WriteInput("text/menu/ball.txt", data, size);
  // Fields the file does not give keep their value; start every input from the same balls.
  ResetGameStateKeepingResources();
  BuildMenuRingBalls();
  ReadMenuBallFile(kMenuBallFileName);
  for (int frame = 0; frame < 3; ++frame) {
    DeviceBeginScene();
    UpdateMenuOrbitBalls();
    UpdateMenuRingBalls();
    DeviceEndScene();
    DevicePresent();
  }
  for (const MenuSprite& ball : g_MenuOrbitBalls) FUZZ_CHECK(ball.column >= 0 && ball.column < 4);
  return 0;
}
