// The tests' main: every test starts on the game's state as a fresh process has it, so a program passes
// run whole, in any order, as it does one test per process.
#include <gtest/gtest.h>

#include "shell/global_registry.h"

namespace {

class FreshGameState : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { ResetGameState(); }
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshGameState);
  return RUN_ALL_TESTS();
}
