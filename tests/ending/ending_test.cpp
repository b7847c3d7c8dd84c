// The ending scene on a controlled clock: the staff roll's timing, the exit with the progress reset, the
// fade-out that START starts during the fade-in, and the drifting squares from a fixed seed.
#include "scenes/ending.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "scenes/progress_reset.h"
#include "scenes/scenes.h"
#include "shell/frame.h"
#include "shell/input.h"

namespace {

constexpr uint32_t kFrameMs = 16;

std::string ReadAll(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class EndingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    dir_ = std::filesystem::temp_directory_path() / (std::string("pellox-ending-") + std::to_string(::getpid()) + "-" +
                                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ / "text/menu");
    std::filesystem::current_path(dir_);
    g_InputDeviceCount = 1;
    g_Input[0] = {};
    g_EndingClearValue = 0;
    g_FrameTime = 1000;
    std::srand(7);
  }
  void TearDown() override {
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(dir_);
  }

  // One frame as the frame routine runs it: the clock first, the start on the even code.
  void Frame() {
    g_FrameTime += kFrameMs;
    if (g_FrameNo == SCENE_ENDING) InitEndingScene(nullptr);
    RunEndingScene(nullptr);
  }

  std::filesystem::path previous_, dir_;
};

struct LineSpan {
  int first = -1, last = -1;  // frames in which the line was current
  int fadeInEnd = -1;         // frame that reached 255 and started the hold
  int fadeOutStart = -1, pauseStart = -1;
};

TEST_F(EndingTest, StaffRollShowsThirteenLinesThenFadesOutAndResetsTheProgress) {
  std::ofstream(g_ResetValueFileName) << "0";
  std::ofstream("text/menu/clearC.txt") << std::string(60, '1');
  g_FrameNo = SCENE_ENDING;
  LineSpan lines[14];
  int leaveFrame = -1;
  int frame = 0;
  int previousPhase = 0;
  while (g_FrameNo != SCENE_TITLE && frame < 20000) {
    Frame();
    ++frame;
    ASSERT_LE(g_StaffLine, 13);
    LineSpan& l = lines[g_StaffLine];
    if (l.first < 0) l.first = frame;
    l.last = frame;
    if (g_StaffPhase != previousPhase) {
      if (g_StaffPhase == 1) l.fadeInEnd = frame;
      if (g_StaffPhase == 2) l.fadeOutStart = frame;
      if (g_StaffPhase == 3) l.pauseStart = frame;
      previousPhase = g_StaffPhase;
    }
    if (g_EndingLeave && leaveFrame < 0) leaveFrame = frame;
  }
  ASSERT_EQ(g_FrameNo, SCENE_TITLE);

  // Hold and pause each end on the first frame more than 1500 ms after they began.
  constexpr int kWaitFrames = 1500 / kFrameMs + 1;
  EXPECT_EQ(lines[0].first, 1);
  for (int n = 0; n < 13; ++n) {
    SCOPED_TRACE(n);
    const LineSpan& l = lines[n];
    // A line begins at alpha 0 in the pause's last frame and fades in from the frame after.
    int fadeStart = n == 0 ? 1 : l.first + 1;
    EXPECT_EQ(l.fadeInEnd, fadeStart + 83);
    EXPECT_EQ(l.fadeOutStart, l.fadeInEnd + kWaitFrames);
    EXPECT_EQ(l.pauseStart, l.fadeOutStart + 83);
    EXPECT_EQ(lines[n + 1].first, l.pauseStart + kWaitFrames);
  }
  // Line 13 sets the leave flag before the fade is drawn: the fade-out runs 5, 10, ... 255 from that frame
  // and switches on its 51st frame.
  EXPECT_EQ(leaveFrame, lines[13].first);
  EXPECT_EQ(frame, lines[13].first + 50);
  EXPECT_EQ(ReadAll("text/menu/clearC.txt"), [] {
    std::string s;
    for (int i = 0; i < 30; ++i) s += " 0";
    return s;
  }());
}

TEST_F(EndingTest, StartDuringTheFadeInTurnsTheOverlayBackUpAndHoldsItAtFullOpacity) {
  std::ofstream(g_ResetValueFileName) << "4";
  g_FrameNo = SCENE_ENDING;
  g_Input[0].START = 0x80;  // held into the scene: the start clears it
  Frame();
  EXPECT_EQ(g_EndingLeave, 0);
  for (int i = 0; i < 10; ++i) Frame();
  ASSERT_EQ(g_EndingFadeAlpha, 255 - 3 * 11);
  g_Input[0].START = 0x80;
  Frame();  // taken after the drawing: the fade-in still ran this frame
  EXPECT_EQ(g_EndingLeave, 1);
  EXPECT_EQ(g_EndingFadeAlpha, 255 - 3 * 12);
  std::vector<int32_t> alphas;
  while (g_FrameNo == SCENE_ENDING_FRAMES && alphas.size() < 100) {
    Frame();
    alphas.push_back(g_EndingFadeAlpha);
  }
  // 219 + 5 * 8 = 259 would show the overlay at a low byte of 3; it is held at 255 instead.
  ASSERT_EQ(alphas.size(), 8u);
  EXPECT_EQ(alphas.front(), 224);
  EXPECT_EQ(alphas.back(), 255);
  EXPECT_EQ(g_FrameNo, SCENE_TITLE);
  std::string expected;
  for (int i = 0; i < 30; ++i) expected += " 4";
  EXPECT_EQ(ReadAll("text/menu/clearC.txt"), expected);
}

TEST_F(EndingTest, AMissingResetValueFileKeepsTheLastValueRead) {
  std::ofstream(g_ResetValueFileName) << "2";
  g_FrameNo = SCENE_ENDING;
  Frame();
  EXPECT_EQ(g_EndingClearValue, 2);
  std::filesystem::remove(g_ResetValueFileName);
  g_FrameNo = SCENE_ENDING;
  Frame();
  EXPECT_EQ(g_EndingClearValue, 2);
}

TEST_F(EndingTest, SquaresSpawnAboveTheScreenAndAreFreedOnceTheyLeaveIt) {
  g_FrameNo = SCENE_ENDING;
  int spawned = 0;
  for (int i = 0; i < 3000; ++i) {
    uint8_t wasActive[SPARKLE_COUNT];
    for (int s = 0; s < SPARKLE_COUNT; ++s) wasActive[s] = g_SparkleActive[s];
    Frame();
    for (int s = 0; s < SPARKLE_COUNT; ++s) {
      if (g_SparkleActive[s] && !wasActive[s]) {
        ++spawned;
        // One step of motion already taken.
        EXPECT_GE(g_SparkleX[s], -300.0f + 0.1f - 1e-4f);
        EXPECT_LE(g_SparkleX[s], 499.0f + 5.0f + 1e-4f);
        EXPECT_GE(g_SparkleY[s], -300.0f);
        EXPECT_LE(g_SparkleY[s], -201.0f + 5.0f + 1e-4f);
        EXPECT_GE(g_SparkleSize[s], 10.0f);
        EXPECT_LE(g_SparkleSize[s], 59.0f);
        EXPECT_LT(g_SparkleAlpha[s], 128);
      }
      if (g_SparkleActive[s]) {
        EXPECT_LT(g_SparkleX[s], 800.0f);
        EXPECT_LT(g_SparkleY[s], 640.0f);
      }
    }
    if (g_FrameNo != SCENE_ENDING_FRAMES) break;
  }
  EXPECT_GT(spawned, 50);
}

}  // namespace
