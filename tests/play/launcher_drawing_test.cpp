// The aim preview's path and dots, the saved-path strips, the bursts and the tables the launcher and
// the round display index.
#include "play/aim_state.h"
#include "play_fixture.h"

namespace {

using namespace play_test;

class LauncherTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    ParkBalls();
    g_PlacedTotal = 0;
    g_PlaceLimit = 3;
    g_BallsPerLaunch = 3;
    g_BallsInFlight = 0;
    g_BarrelCount = 1;
    g_SavedShotCount = 0;
    g_QueueTypes[0] = 2;
  }
};

TEST_F(LauncherTest, AimPreviewStraightUpReflectsOnceAndEndsAtTheBottom) {
  g_AimAngle = 270.0f;
  DrawAimPreview();
  ASSERT_EQ(g_AimPathCount, 2);
  EXPECT_NEAR(g_AimPathX[1], 230.0f, 0.01f);
  EXPECT_FLOAT_EQ(g_AimPathY[1], 10.0f);
  EXPECT_NEAR(g_AimPathX[2], 230.0f, 0.01f);
  EXPECT_FLOAT_EQ(g_AimPathY[2], 480.0f);
  EXPECT_EQ(g_AimDotCount, 91);
  EXPECT_EQ(g_AimDotX[91], -10.0f);
  EXPECT_EQ(DrawsOf(7).size(), 91u);  // dots in the next ball's column
  EXPECT_FLOAT_EQ(DrawsOf(7)[0].quad[0].u, 0.5f);
}

TEST_F(LauncherTest, AimPreviewAtTheLeftLimitEndsWithItsThirdReflection) {
  g_AimAngle = 190.0f;
  DrawAimPreview();
  ASSERT_EQ(g_AimPathCount, 3);
  const float x[] = {9.4f, 450.6f, 9.4f}, y[] = {409.1f, 331.3f, 253.5f};
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(g_AimPathX[k + 1], x[k], 0.1f) << k;
    EXPECT_NEAR(g_AimPathY[k + 1], y[k], 0.1f) << k;
  }
  EXPECT_EQ(g_AimDotCount, 113);
}

TEST_F(LauncherTest, NoPreviewWhileABallIsActiveOrAnOverlayShows) {
  g_AimAngle = 270.0f;
  Ball(4, 300.0f, 300.0f, 0.0f, 0.0f, 0);  // bursting
  DrawAimPreview();
  EXPECT_EQ(g_AimPathCount, 0);
  EXPECT_EQ(g_AimDotCount, 0);
  EXPECT_TRUE(g_Draws.empty());

  g_Balls[4].active = 0;
  DrawAimPreview();
  g_IntroActive = 1;
  g_AimAngle = 190.0f;
  DrawAimPreview();  // left as the last frame before the overlay made it
  EXPECT_EQ(g_AimDotCount, 91);
}

TEST_F(LauncherTest, SavedPathShowsOnlyItsUpwardStripsAndPulsesWhenTheRoundIsComplete) {
  g_AimAngle = 270.0f;
  DrawAimPreview();
  for (int i = 0; i < 3; ++i) PlaceShot();
  ASSERT_EQ(g_SavedShotCount, 3);
  EXPECT_EQ(g_SavedShotSegments[1], 2);
  g_Draws.clear();
  g_ReadyPulseSize = 10.0f;
  g_ReadyPulseAlpha = 200.0f;
  DrawAimPreview();
  EXPECT_EQ(g_ReadyPulseSize, 11.0f);
  EXPECT_EQ(g_ReadyPulseAlpha, 195.0f);
  std::vector<DrawRecord> strips = DrawsOf(15);
  ASSERT_EQ(strips.size(), 12u);    // 3 shots x 2 segments, white then at the pulse
  EXPECT_TRUE(DrawsOf(7).empty());  // no dots once the round is complete
  // The upward strip: top corners at the far end, 20 wide; the downward one runs the other way round.
  EXPECT_FLOAT_EQ(strips[0].quad[1].x - strips[0].quad[0].x, 20.0f);
  EXPECT_LT(strips[0].quad[0].y, strips[0].quad[3].y);
  EXPECT_GT(strips[1].quad[0].y, strips[1].quad[3].y);
  EXPECT_FLOAT_EQ(strips[6].quad[1].x - strips[6].quad[0].x, 22.0f);
  EXPECT_EQ(strips[6].quad[0].diffuse, 0xC3FFFFFFu);
  EXPECT_EQ(g_Quad[0].diffuse, 0xFFFFFFFFu);
}

TEST_F(LauncherTest, PulseCycleHasFiftyOneFrames) {
  g_PlacedTotal = g_PlaceLimit = 3;
  g_ReadyPulseSize = 0.0f;
  g_ReadyPulseAlpha = 250.0f;
  for (int i = 0; i < 51; ++i) DrawAimPreview();
  EXPECT_EQ(g_ReadyPulseSize, 0.0f);
  EXPECT_EQ(g_ReadyPulseAlpha, 250.0f);
}

TEST_F(LauncherTest, BlockBurstRunsSeventeenFrames) {
  g_Cells[40].active = 1;
  g_FxCode[40] = BLOCK_TARGET;
  int frames = 0;
  while (g_Cells[40].active && frames < 100) {
    DrawBlockBursts();
    ++frames;
    if (frames == 1) {
      EXPECT_EQ(g_FxScaleX[40], 22.0f);
      EXPECT_EQ(g_FxAlpha[40], 240);
    }
  }
  EXPECT_EQ(frames, 17);
  EXPECT_EQ(g_FxScaleX[40], 20.0f);
  EXPECT_EQ(g_FxScaleY[40], 10.0f);
  EXPECT_EQ(g_FxAlpha[40], 255);
}

TEST_F(LauncherTest, EverySpentBallLeavesPlayOnceAfterItsBurst) {
  g_BallsInFlight = 3;
  g_BarrelCount = 4;
  Ball(0, 100.0f, 100.0f, 0.0f, 0.0f, 0, 1);
  Ball(1, 200.0f, 100.0f, 0.0f, 0.0f, -1, 2);  // spent on a wall, then paid once more
  Ball(2, 300.0f, 100.0f, 0.0f, 0.0f, 2, 3);   // still flying
  std::vector<int> inFlight;
  for (int f = 0; f < 30; ++f) {
    DrawBallBursts();
    inFlight.push_back(g_BallsInFlight);
  }
  EXPECT_EQ(inFlight[15], 3);
  EXPECT_EQ(inFlight[16], 1);  // both bursts end on their 17th frame
  EXPECT_EQ(inFlight[29], 1);
  EXPECT_EQ(g_BarrelCount, 4);
  EXPECT_FALSE(g_Balls[0].active || g_Balls[1].active);
  EXPECT_EQ(g_FxScaleX[kFxBallBase], 5.0f);
  EXPECT_EQ(g_FxAlpha[kFxBallBase + 1], 255);
  EXPECT_EQ(g_FxCode[kFxBallBase + 2], 3);
  g_Balls[2].bounces = 0;
  for (int f = 0; f < 17; ++f) DrawBallBursts();
  EXPECT_EQ(g_BallsInFlight, 0);
  EXPECT_EQ(g_BarrelCount, 1);
}

TEST_F(LauncherTest, LauncherDrawsOneBarrelPerShotAndHidesTheLiveOneWhenTheRoundIsFull) {
  g_AimAngle = 250.0f;
  g_BarrelCount = 2;
  g_Barrels[0].angle = 123.0f;
  DrawLauncher();
  EXPECT_EQ(g_Barrels[1].angle, 340.0f);
  EXPECT_EQ(g_Barrels[0].angle, 123.0f);
  EXPECT_EQ(DrawsOf(8).size(), 2u);
  EXPECT_EQ(DrawsOf(7).size(), 1u);  // the next ball's icon

  g_Draws.clear();
  g_BarrelCount = 4;  // three shots placed in a round of three
  DrawLauncher();
  EXPECT_EQ(DrawsOf(8).size(), 3u);
  EXPECT_FLOAT_EQ(DrawsOf(7)[0].quad[1].u, 0.25f);

  // Counts outside the table draw at most its ten barrels and write no barrel beyond it.
  for (int32_t count : {0, -3, 11, 1000}) {
    g_Draws.clear();
    g_BarrelCount = count;
    DrawLauncher();
    EXPECT_LE(DrawsOf(8).size(), 10u) << count;
  }
}

TEST_F(LauncherTest, RoundDisplayShowsSixSlotsAndCoversTheUnusedOnes) {
  for (int perLaunch : {1, 6, 9}) {
    SCOPED_TRACE(perLaunch);
    g_Draws.clear();
    g_BallsPerLaunch = perLaunch;
    g_PlacedInRound = perLaunch;
    g_PlacedTotal = g_PlaceLimit = perLaunch;
    g_QueueLength = 0;
    DrawQueueHud();
    size_t slots = static_cast<size_t>(std::min(perLaunch, 6));
    // Per shot in a slot: the ball and its pulse; the launcher pulse once per shot placed.
    EXPECT_EQ(DrawsOf(7).size(), 2 * slots + static_cast<size_t>(perLaunch));
    EXPECT_EQ(DrawsOf(5).size(), 6 - slots);  // covers
  }
}

TEST_F(LauncherTest, QueueColumnsHoldTwentyBalls) {
  g_QueueLength = 21;
  g_PlacedInRound = 0;
  DrawQueueHud();
  std::vector<DrawRecord> balls = DrawsOf(7);
  ASSERT_EQ(balls.size(), 21u);  // the next ball and 20 in the columns
  EXPECT_FLOAT_EQ((balls[1].quad[0].x + balls[1].quad[1].x) / 2, 564.0f);
  EXPECT_FLOAT_EQ((balls[1].quad[0].y + balls[1].quad[3].y) / 2, 254.0f);
  EXPECT_FLOAT_EQ((balls[20].quad[0].x + balls[20].quad[1].x) / 2, 494.0f);
  EXPECT_FLOAT_EQ((balls[20].quad[0].y + balls[20].quad[3].y) / 2, 254.0f);
}

}  // namespace
