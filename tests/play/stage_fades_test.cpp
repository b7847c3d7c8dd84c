// The stage scene's fade-in over the closed sign, and the fade-out with its switch.
#include "play/pause_state.h"
#include "play_fixture.h"

namespace {

using namespace play_test;

// Steps the drawing of the stage fades one frame at a time on a hand-moved clock and reads back
// the overlays it drew. SetUp arms a full fade-in, leaves the fade-out at 0 and sets the stage
// start to the current time, so the sign's time counts from zero. A fade moves 3 alpha steps per
// call however many milliseconds pass, whereas the sign goes by time.
class FadeTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    g_FadeInAlpha = 255;
    g_FadeInActive = 1;
    g_FadeOutAlpha = 0;
    g_FrameNo = SCENE_STAGE_FRAMES;
    g_PauseSelection = 0;
    g_StageStartTime = g_FrameTime;
  }
  // Runs the step once; the alphas of the fade overlays (slot 40) it drew.
  static std::vector<int> Frame(uint32_t ms = 10) {
    // Old draws are dropped first, so a DrawsOf call made after Frame still shows just that frame.
    g_Draws.clear();
    g_FrameTime += ms;
    UpdateStageFades();
    std::vector<int> alphas;
    for (const DrawRecord& d : DrawsOf(40)) alphas.push_back(static_cast<int>(d.quad[0].diffuse >> 24));
    return alphas;
  }
};

// Alpha drops by 3 before each draw, so frame 0 shows 252 and frame 84 shows 0; the 86th call
// draws nothing and the active flag is down.
TEST_F(FadeTest, FadeInDrawsEightyFiveAlphasOverTheClosedSign) {
  g_StageNo = 7;
  for (int i = 0; i < 85; ++i) {
    ASSERT_EQ(Frame(), std::vector<int>{252 - 3 * i}) << i;
    ASSERT_EQ(DrawsOf(29).size(), 1u);
    ASSERT_EQ(DrawsOf(28).size(), 3u);
  }
  EXPECT_TRUE(Frame().empty());
  EXPECT_EQ(g_FadeInActive, 0);
  EXPECT_EQ(g_FrameNo, SCENE_STAGE_FRAMES);
}

TEST_F(FadeTest, SignGoesAtTwoSecondsAndThreeQuartersWhileTheFadeGoesOn) {
  // With the 10 ms that Frame adds, the first call is at 2740 ms and the second at 2750, where the
  // sign is gone.
  g_FrameTime += 2730;
  Frame();
  EXPECT_EQ(DrawsOf(29).size(), 1u);
  EXPECT_EQ(Frame(), std::vector<int>{249});
  EXPECT_TRUE(DrawsOf(29).empty());
}

TEST_F(FadeTest, FadeOutSwitchesOnItsEightyFifthFrame) {
  struct Case {
    uint8_t allCleared;
    LeaveChoice destination;
    int32_t selection;
    uint8_t scene;
    std::vector<std::string> sounds;
  } cases[] = {
      {0, LeaveChoice::StageSelect, 2, SCENE_STAGE_SELECT, {StoppedAll()}},
      {0, LeaveChoice::Menu, 3, SCENE_MENU, {StoppedAll(), Played(MUSIC_MENU)}},
      {1, LeaveChoice::StageSelect, 2, SCENE_ENDING, {StoppedAll()}},  // the ending takes precedence
      {1, LeaveChoice::Ending, 1, SCENE_ENDING, {StoppedAll()}},
      // Nobody chose: stage select rather than a black screen for ever.
      {0, LeaveChoice::NotChosen, 1, SCENE_STAGE_SELECT, {StoppedAll()}},
      // The selection moved after leaving started.
      {0, LeaveChoice::StageSelect, 3, SCENE_STAGE_SELECT, {StoppedAll()}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "destination " << static_cast<int>(c.destination) << " selection "
                                    << c.selection);
    g_FadeInActive = 0;
    g_FadeOutAlpha = 0;
    g_FrameNo = SCENE_STAGE_FRAMES;
    g_LeaveStage = 1;
    g_AllCleared = c.allCleared;
    g_LeaveDestination = c.destination;
    g_PauseSelection = c.selection;
    for (int i = 1; i < 85; ++i) ASSERT_EQ(Frame(), std::vector<int>{3 * i});
    EXPECT_EQ(g_FrameNo, SCENE_STAGE_FRAMES);
    // Emptied here so that the sounds compared below come from the switching frame alone.
    g_Records.clear();
    EXPECT_EQ(Frame(), std::vector<int>{255});
    EXPECT_EQ(g_FrameNo, c.scene);
    EXPECT_EQ(Sounds(), c.sounds);
  }
}

}  // namespace
