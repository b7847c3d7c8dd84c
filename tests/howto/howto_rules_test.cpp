// The tutorial's rules against the stage's: walls, block faces, arrow blocks, the virtual keys and START.
#include "howto/howto_fixture.h"

namespace {

using namespace howto_test;
using namespace play_test;

class HowToRulesTest : public HowToTest {
 protected:
  void SetUp() override {
    HowToTest::SetUp();
    ParkBalls();
    g_BallsInFlight = 1;
  }
};

// Each case runs once with the tutorial's pass and once with the stage's, from the same start.
TEST_F(HowToRulesTest, WallsAndFacesAgainstTheStage) {
  struct Outcome {
    float dx, dy;
    int bounces;
    std::vector<std::string> sounds;
  };
  struct Case {
    const char* what;
    bool walls;  // the wall pass, otherwise the block faces
    int code, row, column;
    float x, y, dx, dy;
    Outcome howTo, stage;
  } cases[] = {
      {"left wall at x 10", true, 0, 0, 0, 15, 200, -3, 1, {3, 1, 4, {Played(SOUND_WALL_BOUNCE)}}, {-3, 1, 5, {}}},
      {"top wall at y 20", true, 0, 0, 0, 200, 25, 1, -3, {1, 3, 4, {Played(SOUND_WALL_BOUNCE)}}, {1, -3, 5, {}}},
      {"right wall ends at y 480",
       true,
       0,
       0,
       0,
       447,
       490,
       3,
       1,
       {3, 1, 5, {}},
       {-3, 1, 4, {Played(SOUND_WALL_BOUNCE)}}},
      {"right face one pixel out",
       false,
       5,
       5,
       5,
       255,
       230,
       -3,
       1,
       {3, 1, 4, {Played(SOUND_BLOCK_BOUNCE)}},
       {-3, 1, 5, {}}},
      {"moving away still reflects",
       false,
       5,
       5,
       5,
       254,
       230,
       3,
       1,
       {-3, 1, 4, {Played(SOUND_BLOCK_BOUNCE)}},
       {3, 1, 5, {}}},
      {"arrow right keeps the speed",
       false,
       6,
       5,
       5,
       254,
       230,
       -3.5f,
       -3.5f,
       {7, 0, 4, {}},
       {4, 0, 4, {Played(SOUND_BLOCK_BOUNCE)}}},
      {"arrow up keeps the speed",
       false,
       7,
       5,
       5,
       230,
       206,
       2,
       3,
       {0, -5, 4, {}},
       {0, -4, 4, {Played(SOUND_BLOCK_BOUNCE)}}},
      {"arrow left on its right face",
       false,
       8,
       5,
       5,
       254,
       230,
       -3,
       1,
       {3, 1, 4, {Played(SOUND_BLOCK_BOUNCE)}},
       {3, 1, 4, {Played(SOUND_BLOCK_BOUNCE)}}},
      {"diagonal arrow is solid",
       false,
       11,
       5,
       5,
       254,
       230,
       -3,
       1,
       {3, 1, 4, {Played(SOUND_BLOCK_BOUNCE)}},
       {3, -3, 4, {Played(SOUND_BLOCK_BOUNCE)}}},
      // Column 0's left neighbour is no cell: the block at row 2, column 10 (index 32) is not it.
      {"left face at the grid edge",
       false,
       5,
       3,
       0,
       8,
       150,
       3,
       1,
       {-3, 1, 4, {Played(SOUND_BLOCK_BOUNCE)}},
       {-3, 1, 4, {Played(SOUND_BLOCK_BOUNCE)}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (bool howTo : {true, false}) {
      SCOPED_TRACE(howTo ? "how-to" : "stage");
      EmptyField();
      ClearFaceFlags();
      g_Records.clear();
      if (c.code) Put(c.row, c.column, c.code);
      if (!c.walls && c.column == 0) Put(c.row - 1, kGridColumns - 1, BLOCK_SOLID);
      StageObject& b = Ball(0, c.x, c.y, c.dx, c.dy, 5);
      if (c.walls)
        CollideWalls(howTo ? kHowToWalls : kStageWalls);
      else if (howTo)
        CollideBlockFaces(TestHowToFace);
      else
        CollideBlockFaces();
      const Outcome& o = howTo ? c.howTo : c.stage;
      EXPECT_FLOAT_EQ(b.dx, o.dx);
      EXPECT_FLOAT_EQ(b.dy, o.dy);
      EXPECT_EQ(b.bounces, o.bounces);
      EXPECT_EQ(Sounds(), o.sounds);
    }
  }
}

TEST_F(HowToRulesTest, VirtualKeysAimWithoutClampingAndStartAcknowledges) {
  LoadQueue(3, 3);
  g_AimAngle = 190.1f;
  g_HowToKeys[5] = 1;
  g_FrameTime += 10;
  UpdateHowToRules();
  EXPECT_FLOAT_EQ(g_AimAngle, 188.1f);
  UpdateHowToRules();
  EXPECT_FLOAT_EQ(g_AimAngle, 188.1f);
  g_HowToKeys[5] = 0;
  g_HowToKeys[7] = 1;
  g_InputDeviceCount = 2;  // each device pass takes the step
  UpdateHowToRules();
  EXPECT_FLOAT_EQ(g_AimAngle, 192.1f);
  g_HowToKeys[7] = 0;

  g_HowToMessageState = 1;
  g_HowToScriptActive = 0;
  g_Input[1].START = 0x80;
  UpdateHowToRules();
  EXPECT_EQ(g_Input[1].START, 0);
  EXPECT_EQ(g_HowToMessageState, 2);
  EXPECT_EQ(g_HowToScriptActive, 1);
  EXPECT_EQ(g_Input[1].UP, 0);
  EXPECT_EQ(g_PlacedTotal, 0);  // the player's own keys do not play
}

// A round of two placed, one taken back, placed again and launched, all by taps of the script.
TEST_F(HowToRulesTest, ScriptedRoundCountsEachLaunchedBall) {
  LoadQueue(2, 2, 4);
  const HowToCommand script[] = {{1, 0}, {2, 0}, {1, 0}, {1, 0}, {1, 0}, {0, 100000}};
  for (int i = 0; i < 6; ++i) g_HowToScript[i] = script[i];
  for (int i = 0; i < 40 && g_HowToScriptIndex < 5; ++i) Frame();
  EXPECT_EQ(g_HowToScriptIndex, 5);
  EXPECT_EQ(g_PlacedTotal, 2);
  EXPECT_EQ(g_LaunchedTotal, 2);
  EXPECT_EQ(g_BallsInFlight, 2);
  EXPECT_EQ(g_Balls[0].active, 1);
  EXPECT_EQ(g_Balls[1].active, 1);
  EXPECT_EQ(Count(Played(SOUND_SHOT)), 4);  // three places and a take-back
  EXPECT_EQ(Count(Played(SOUND_ROUND_READY)), 1);
}

}  // namespace
