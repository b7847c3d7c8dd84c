// The tests' main: every test starts on the game's state as a fresh process has it, so a program passes
// run whole, in any order, as it does one test per process.
#include <gtest/gtest.h>

#include "platform/backend.h"
#include "platform/soft/soft_device.h"
#include "shell/global_registry.h"

namespace {

class FreshGameState : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { ResetGameState(); }
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // The test programs lie outside the game folder, where the movie module is.
  SetMovieModuleFolder(PELLOX_GAME_DIR);
  // ctest runs many test programs at once: one drawing thread each, as the soak's seeds have. The device's
  // own tests choose their threads themselves.
  SoftDeviceSetThreads(1);
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshGameState);
  return RUN_ALL_TESTS();
}
