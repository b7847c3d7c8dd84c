// Stage, item and progress files: layouts, the item table, values outside their tables, stages that
// cannot be played, and the progress save.
#include <cerrno>

#include "platform/backend.h"
#include "play/door_state.h"
#include "play/progress_file.h"
#include "play_fixture.h"
#include "shell/option_values.h"

namespace {

using namespace play_test;

const std::string kFixtures = std::string(PELLOX_SOURCE_DIR) + "/tests/fixtures/stages/";

void CopyFixture(const std::string& name, const std::string& to) {
  std::filesystem::copy_file(kFixtures + name, to, std::filesystem::copy_options::overwrite_existing);
}

// Writes stage and item files, runs LoadStage on them and checks the globals it leaves: grid,
// cells, balls, queue and round state. A stage lacking either file, a target or a ball is marked
// unplayable and starts leaving, so even a test about the grid alone provides an item file.
class StageFilesTest : public PlayTest {
 protected:
  static void Load(int stage) {
    g_StageNo = stage;
    // LoadStage ends with this flag at 0, so it is raised again for each load.
    g_StageLoadPending = 1;
    LoadStage();
  }
};

TEST_F(StageFilesTest, BothLayoutsLoadTheSameField) {
  CopyFixture("stage_rows.txt", "text/Cmap/stage1.txt");
  CopyFixture("stage_line.txt", "text/Cmap/stage2.txt");
  CopyFixture("item_6_3.txt", "text/Cmap/item1.txt");
  CopyFixture("item_6_3.txt", "text/Cmap/item2.txt");
  Load(1);
  int32_t rows[GRID_ROWS][GRID_COLUMNS];
  std::copy(&g_StageGrid[0][0], &g_StageGrid[0][0] + GRID_CELLS, &rows[0][0]);
  // The first result is kept in rows and the field emptied, so the second load cannot pass on
  // cells left by the first.
  EmptyField();
  Load(2);
  EXPECT_EQ(g_StageUnplayable, 0);
  EXPECT_EQ(rows[0][5], BLOCK_TARGET);
  EXPECT_EQ(rows[1][0], 4);
  for (int r = 0; r < GRID_ROWS; ++r)
    for (int c = 0; c < GRID_COLUMNS; ++c) {
      ASSERT_EQ(g_StageGrid[r][c], rows[r][c]) << r << "," << c;
      const StageObject& cell = g_Cells[r * GRID_COLUMNS + c];
      ASSERT_EQ(cell.code, rows[r][c]);
      // Cells are 40 apart with centres starting at 30, so row 1, column 0 sits at (30, 70).
      ASSERT_EQ(cell.x, 40.0f * c + 30.0f);
      ASSERT_EQ(cell.y, 40.0f * r + 30.0f);
    }
}

TEST_F(StageFilesTest, ItemFileFillsTheQueueAndResetsTheRound) {
  CopyFixture("stage_rows.txt", "text/Cmap/stage3.txt");
  CopyFixture("item_6_3.txt", "text/Cmap/item3.txt");
  // Aim, barrel count, placed count and pause are set away from their start values, so the checks
  // below fail if the load does not reset them.
  g_AimAngle = 200.0f;
  g_BarrelCount = 4;
  g_PlacedTotal = 7;
  g_Paused = 1;
  g_FrameTime = 4242;
  Load(3);
  EXPECT_EQ(g_QueueLength, 6);
  EXPECT_EQ(g_BallsPerLaunch, 3);
  EXPECT_EQ(g_PlaceLimit, 3);
  const int types[] = {1, 2, 3, 0, 1, 2}, budgets[] = {3, 4, 5, 6, 7, 8};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(g_Balls[i].code, types[i]) << i;
    EXPECT_EQ(g_Balls[i].bounces, budgets[i]) << i;
    EXPECT_EQ(g_QueueTypes[i], types[i]) << i;
    EXPECT_EQ(g_QueueBounces[i], budgets[i]) << i;
  }
  // The queue is only 6 long, yet ball 20 is filled as well, with type 21 % 4 = 1; from ball 21
  // on, type and bounces are 0.
  EXPECT_EQ(g_Balls[20].code, 21 % 4);
  for (int i = 21; i < BALL_COUNT; ++i) {
    EXPECT_EQ(g_Balls[i].code, 0) << i;
    EXPECT_EQ(g_Balls[i].bounces, 0) << i;
  }
  for (const StageObject& b : g_Balls) {
    EXPECT_EQ(b.x, 230.0f);
    EXPECT_EQ(b.y, 445.0f);
    EXPECT_FALSE(b.active || b.launched);
  }
  EXPECT_EQ(g_AimAngle, 270.0f);
  EXPECT_EQ(g_BarrelCount, 1);
  EXPECT_EQ(g_PlacedTotal, 0);
  EXPECT_EQ(g_Paused, 0);
  EXPECT_EQ(g_StageLoadPending, 0);
  EXPECT_EQ(g_StageStartTime, 4242u);
  EXPECT_EQ(g_IntroActive, 1);
}

// Files are outside input: whatever they hold, every code, type and count lands inside its table.
TEST_F(StageFilesTest, ValuesOutsideTheirTablesGetSafeValues) {
  struct Case {
    const char* stage;
    const char* items;
    int cell0, cell1, cell2;  // codes of the first three cells
    int length, perLaunch, type0, type1;
  } cases[] = {
      {"15 -1 4 10", "3 2 7 1 -2 1", 0, 0, 4, 3, 2, 0, 0},
      {"10 99999999999 4", "50 0 1 1", 10, 0, 0, 21, 1, 1, 0},  // a number too big ends the file
      {"10 4 x 4", "4 12 2 1 3 1", 10, 4, 0, 4, 9, 2, 3},
      {"10", "-3 5", 10, 0, 0, 0, 5, 0, 0},
  };
  // Budgets below 0 read as 0.
  WriteText("text/Cmap/item2.txt", "2 1 1 -2147483648 2 7");
  // The field is not emptied between cases: cell 2 holds 4 after the first and must be 0 after the
  // second, so a load also clears cells its file does not reach. Queue length 50 becomes 21 and -3
  // becomes 0; balls per launch 12 becomes 9 and 0 becomes 1; a code or type outside its table
  // becomes 0.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stage);
    WriteText("text/Cmap/stage1.txt", c.stage);
    WriteText("text/Cmap/item1.txt", c.items);
    Load(1);
    EXPECT_EQ(g_Cells[0].code, c.cell0);
    EXPECT_EQ(g_Cells[1].code, c.cell1);
    EXPECT_EQ(g_Cells[2].code, c.cell2);
    EXPECT_EQ(g_Cells[263].code, 0);
    EXPECT_EQ(g_QueueLength, c.length);
    EXPECT_EQ(g_BallsPerLaunch, c.perLaunch);
    EXPECT_EQ(g_Balls[0].code, c.type0);
    EXPECT_EQ(g_Balls[1].code, c.type1);
  }
  // Item file 2 gives ball 0 the lowest 32-bit value, which does not end the file as a number too
  // big would: it becomes 0, and the next pair still gives ball 1 its 7 bounces.
  WriteStage(2, {{0, 0, BLOCK_TARGET}});
  Load(2);
  EXPECT_EQ(g_Balls[0].bounces, 0);
  EXPECT_EQ(g_QueueBounces[0], 0);
  EXPECT_EQ(g_Balls[1].bounces, 7);
}

TEST_F(StageFilesTest, StageNumberOutsideOneToThirtyLoadsStageOne) {
  WriteStage(1, {{2, 2, BLOCK_TARGET}});
  WriteItems(1, 2, 1, {{1, 5}});
  for (int stage : {0, 31, -5, 1000}) {
    EmptyField();
    Load(stage);
    EXPECT_EQ(g_StageNo, 1);
    EXPECT_EQ(g_Cells[Cell(2, 2)].code, BLOCK_TARGET);
  }
}

TEST_F(StageFilesTest, LoadRestoresBallBurstsCutShort) {
  WriteStage(1, {{2, 2, BLOCK_TARGET}});
  WriteItems(1, 2, 1, {{1, 5}});
  // Cells and balls share the effect arrays: a cell uses its own index, a ball starts from
  // FX_BALL_BASE. Ball 3 is left half-way through a burst, and the load must put back scale 5 and
  // alpha 255.
  g_FxScaleX[FX_BALL_BASE + 3] = 60.5f;
  g_FxAlpha[FX_BALL_BASE + 3] = 45;
  g_Cells[7].active = 1;
  g_FxAlpha[7] = 100;
  Load(1);
  EXPECT_EQ(g_FxScaleX[FX_BALL_BASE + 3], 5.0f);
  EXPECT_EQ(g_FxScaleY[FX_BALL_BASE + 3], 5.0f);
  EXPECT_EQ(g_FxAlpha[FX_BALL_BASE + 3], 255);
  // Block bursts running at the load play to their end.
  EXPECT_EQ(g_Cells[7].active, 1);
  EXPECT_EQ(g_FxAlpha[7], 100);
}

// A stage that cannot be played would be saved as cleared (no target) or fail for ever (no ball): it
// is neither, and the scene leaves for stage select.
TEST_F(StageFilesTest, StageThatCannotBePlayedLeavesWithoutSavingOrFailing) {
  struct Case {
    const char* name;
    bool stageFile, itemFile, target, balls;
  } cases[] = {
      {"no stage file", false, true, true, true},
      {"no item file", true, false, true, true},
      {"no target", true, true, false, true},
      {"no ball", true, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both files go first, since those of the case before would hide a missing one.
    std::filesystem::remove("text/Cmap/stage1.txt");
    std::filesystem::remove("text/Cmap/item1.txt");
    if (c.stageFile) WriteStage(1, {{0, 0, c.target ? BLOCK_TARGET : BLOCK_SOLID}});
    if (c.itemFile) WriteItems(1, c.balls ? 3 : 0, 1, {{1, 5}});
    g_LeaveStage = 0;
    g_LeaveDestination = LeaveChoice::NotChosen;
    g_Cleared = g_Failed = 0;
    Load(1);
    EXPECT_EQ(g_StageUnplayable, 1);
    EXPECT_EQ(g_LeaveStage, 1);
    EXPECT_EQ(g_LeaveDestination, LeaveChoice::StageSelect);
    // 300 frames of 10 ms make 3000 ms, longer than the 2501 ms that ProgressSaveTest needs for
    // its save.
    for (int i = 0; i < 300; ++i) {
      g_FrameTime += 10;
      UpdateStageOverlays();
      ASSERT_EQ(g_Cleared, 0);
      ASSERT_EQ(g_Failed, 0);
    }
    EXPECT_FALSE(std::filesystem::exists(g_ProgressFileName));
    EXPECT_EQ(g_StageNo, 1);
  }
}

class ProgressSaveTest : public StageFilesTest {
 protected:
  // Stage 4 just cleared (no target left) with stages 1 and 2 cleared before.
  void SetUp() override {
    StageFilesTest::SetUp();
    WriteText(g_ProgressFileName, "1 1");
    ReadProgressFile(g_ClearFlags);
    g_StageNo = 4;
    g_OptionValue[OPTION_SKIP_CLEARED] = OPTION_SKIP_CLEARED_OFF;
    g_ClearSaved = 0;
    g_Cleared = 1;
    // The last target was seen 2501 ms ago, so a single call of UpdateStageOverlays saves and
    // moves on.
    g_TargetSeenTime = g_FrameTime;
    g_FrameTime += 2501;
  }
};

// Thirty stages at two characters each, a space and a flag, give the 60. Stage 3 stays 0, so not
// all are cleared and the scene goes on to stage 5 instead of leaving.
TEST_F(ProgressSaveTest, WritesTheSixtyCharacterRecord) {
  UpdateStageOverlays();
  std::string expected = " 1 1 0 1";
  for (int i = 0; i < 26; ++i) expected += " 0";
  EXPECT_EQ(ReadText(g_ProgressFileName), expected);
  EXPECT_EQ(g_StageNo, 5);
  EXPECT_EQ(g_StageLoadPending, 1);
  EXPECT_EQ(g_AllCleared, 0);
  EXPECT_EQ(g_LeaveStage, 0);
}

// A failed save costs only the file: the flag of stage 4, at index 3, stays set in memory and play
// still moves on to stage 5.
TEST_F(ProgressSaveTest, FailedWriteKeepsTheOldFile) {
  // The write fails as on a full disk.
  static constexpr FileBackend kFullDisk = {[](const char*, const void*, size_t) {
    errno = ENOSPC;
    return false;
  }};
  InstallFileBackend(&kFullDisk);
  UpdateStageOverlays();
  InstallFileBackend(nullptr);
  EXPECT_EQ(ReadText(g_ProgressFileName), "1 1");
  EXPECT_EQ(g_ClearFlags[3], 1);
  EXPECT_EQ(g_StageNo, 5);
}

}  // namespace
