// Walls, block faces, deflectors and corners on tiny fields.
#include "play/collision_state.h"
#include "play_fixture.h"

namespace {

using namespace play_test;

class CollisionTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    ParkBalls();
    g_BallsInFlight = 1;
    g_BarrelCount = 4;
  }
  // A ball placed just outside the face of the block at (row, column), moving into it.
  static StageObject& BallAtFace(int row, int column, Face face, int bounces, int type = 0) {
    float cx = g_Cells[Cell(row, column)].x, cy = g_Cells[Cell(row, column)].y;
    switch (face) {
      case FACE_RIGHT:
        return Ball(0, cx + 22.0f, cy, -3.0f, 1.0f, bounces, type);
      case FACE_LEFT:
        return Ball(0, cx - 22.0f, cy, 3.0f, 1.0f, bounces, type);
      case FACE_TOP:
        return Ball(0, cx, cy - 22.0f, 1.0f, 3.0f, bounces, type);
      case FACE_BOTTOM:
        return Ball(0, cx, cy + 22.0f, 1.0f, -3.0f, bounces, type);
    }
    return g_Balls[0];
  }
};

TEST_F(CollisionTest, WallsReflectPayAndLoseAtTheBottom) {
  struct Case {
    float x, y;
    int bounces;
    float dx, dy;  // after
    int bouncesAfter, active, inFlight;
  } cases[] = {
      {446.0f, 200.0f, 3, -2.0f, 2.0f, 2, 1, 1},  // right wall from x 450
      {444.9f, 200.0f, 3, 2.0f, 2.0f, 3, 1, 1},   // one pixel short
      {14.0f, 200.0f, 3, -2.0f, 2.0f, 2, 1, 1},   // left wall up to x 9
      {15.0f, 200.0f, 3, 2.0f, 2.0f, 3, 1, 1},
      {230.0f, 15.0f, 3, 2.0f, -2.0f, 2, 1, 1},  // top wall up to y 10
      {230.0f, 16.0f, 3, 2.0f, 2.0f, 3, 1, 1},
      {230.0f, 515.0f, 3, 2.0f, 2.0f, -1, 0, 0},  // lost at iy 515, whatever its bounces
      {230.0f, 514.9f, 3, 2.0f, 2.0f, 3, 1, 1},
      {446.0f, 200.0f, 0, -2.0f, 2.0f, -1, 1, 1},  // a spent ball still pays the wall once more
      {446.0f, 200.0f, -1, 2.0f, 2.0f, -1, 1, 1},  // a lost ball is left alone
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " bounces " << c.bounces);
    g_Records.clear();
    g_BallsInFlight = 1;
    g_BarrelCount = 4;
    StageObject& b = Ball(0, c.x, c.y, 2.0f, 2.0f, c.bounces);
    CollideWalls(kStageWalls);
    EXPECT_EQ(b.dx, c.dx);
    EXPECT_EQ(b.dy, c.dy);
    EXPECT_EQ(b.bounces, c.bouncesAfter);
    EXPECT_EQ(b.active, c.active);
    EXPECT_EQ(g_BallsInFlight, c.inFlight);
    EXPECT_EQ(g_BarrelCount, c.inFlight == 0 ? 1 : 4);
    EXPECT_EQ(Count(Played(SOUND_WALL_BOUNCE)), c.bouncesAfter != c.bounces ? 1 : 0);
  }
}

TEST_F(CollisionTest, LastBounceOnAWallReflectsOnceMoreAndEndsAtMinusOne) {
  StageObject& b = Ball(0, 440.0f, 200.0f, 5.0f, 0.0f, 1);
  UpdateStageRules();  // moves to 445: overlaps the right wall
  EXPECT_EQ(b.bounces, 0);
  EXPECT_EQ(b.dx, -5.0f);
  UpdateStageRules();  // spent: stands still inside the wall and pays again
  EXPECT_EQ(b.x, 445.0f);
  EXPECT_EQ(b.bounces, -1);
  EXPECT_EQ(b.dx, 5.0f);
  UpdateStageRules();
  EXPECT_EQ(b.bounces, -1);
  EXPECT_EQ(Count(Played(SOUND_WALL_BOUNCE)), 2);
}

TEST_F(CollisionTest, CornerReflectsBothAxesForOneBounce) {
  Put(5, 5, BLOCK_SOLID);  // centre (230, 230)
  StageObject& b = Ball(0, 252.0f, 209.0f, -3.0f, 3.0f, 5);
  CollideBlockFaces();
  FixCorners();
  EXPECT_EQ(b.dx, 3.0f);
  EXPECT_EQ(b.dy, -3.0f);
  EXPECT_EQ(b.bounces, 4);
  EXPECT_TRUE(g_HitRightFace[0] && g_HitTopFace[0]);
}

TEST_F(CollisionTest, TwoBlocksInOneFrameOnlyTheLowerIndexActs) {
  Put(2, 5, BLOCK_BREAKABLE);  // index 27, bottom face at y 129..130
  Put(3, 4, BLOCK_BREAKABLE);  // index 37, right face at x 208..209
  StageObject& b = Ball(0, 212.0f, 133.0f, -3.0f, -3.0f, 5);
  CollideBlockFaces();
  EXPECT_EQ(b.dx, -3.0f);
  EXPECT_EQ(b.dy, 3.0f);
  EXPECT_EQ(b.bounces, 4);
  EXPECT_EQ(g_LastHitCell[0], 27);
  EXPECT_EQ(g_Cells[27].code, BLOCK_EMPTY);
  EXPECT_EQ(g_Cells[37].code, BLOCK_BREAKABLE);
}

TEST_F(CollisionTest, FaceBetweenNeighboursNeverReflects) {
  Put(5, 4, BLOCK_SOLID);
  Put(5, 5, BLOCK_SOLID);
  // Right at the seam, moving left into the right face of (5, 4) and right into the left face of (5, 5).
  StageObject& b = Ball(0, 212.0f, 230.0f, -3.0f, 0.0f, 5);
  CollideBlockFaces();
  EXPECT_EQ(b.dx, -3.0f);
  b.dx = 3.0f;
  CollideBlockFaces();
  EXPECT_EQ(b.dx, 3.0f);
  EXPECT_EQ(b.bounces, 5);
}

// Outside the grid counts as empty: no look-up before cell 0, no wrap from one row's end to the next.
TEST_F(CollisionTest, NeighbourRuleAtTheGridEdges) {
  struct Case {
    int row, column;
    Face face;
    int otherRow, otherColumn;  // a block where a wrapped look-up would land
  } cases[] = {
      {5, 0, FACE_LEFT, 4, 10},
      {5, 10, FACE_RIGHT, 6, 0},
      {0, 5, FACE_TOP, 0, 0},
      {23, 5, FACE_BOTTOM, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "row " << c.row << " column " << c.column << " face " << c.face);
    EmptyField();
    ClearFaceFlags();
    Put(c.row, c.column, BLOCK_SOLID);
    if (c.otherRow || c.otherColumn) Put(c.otherRow, c.otherColumn, BLOCK_SOLID);
    StageObject& b = BallAtFace(c.row, c.column, c.face, 5);
    float dx = b.dx, dy = b.dy;
    CollideBlockFaces();
    EXPECT_EQ(b.bounces, 4);
    if (c.face == FACE_LEFT || c.face == FACE_RIGHT)
      EXPECT_EQ(b.dx, -dx);
    else
      EXPECT_EQ(b.dy, -dy);
  }
}

TEST_F(CollisionTest, BreakMatrixOfCodesAndBallTypes) {
  for (int code = 1; code < BLOCK_CODE_COUNT; ++code) {
    // A face on which the block reflects plainly.
    Face face = code == 9 || code == 13 || code == 14 ? FACE_TOP : FACE_BOTTOM;
    for (int type = 0; type < kBallTypeCount; ++type) {
      SCOPED_TRACE(testing::Message() << "code " << code << " type " << type);
      EmptyField();
      ClearFaceFlags();
      g_Records.clear();
      Put(5, 5, code);
      StageObject& b = BallAtFace(5, 5, face, 5, type);
      CollideBlockFaces();
      bool breaks = (code <= 3 && (type == code || type == 0)) || code == 4 || code == 10;
      EXPECT_EQ(g_Cells[Cell(5, 5)].code, breaks ? 0 : code);
      EXPECT_EQ(g_Cells[Cell(5, 5)].active, breaks ? 1 : 0);
      if (breaks) {
        EXPECT_EQ(g_FxCode[Cell(5, 5)], code);
      }
      EXPECT_EQ(Sounds(), std::vector<std::string>{breaks ? Played(SOUND_BLOCK_BREAK) : Played(SOUND_BLOCK_BOUNCE)});
      EXPECT_EQ(b.bounces, 4);
    }
  }
}

TEST_F(CollisionTest, BlockWithItsBurstRunningReflectsWithoutBreaking) {
  Put(5, 5, BLOCK_TARGET);
  g_Cells[Cell(5, 5)].active = 1;
  BallAtFace(5, 5, FACE_BOTTOM, 1);
  CollideBlockFaces();
  EXPECT_EQ(g_Cells[Cell(5, 5)].code, BLOCK_TARGET);
  EXPECT_EQ(g_Balls[0].bounces, 0);
}

TEST_F(CollisionTest, EveryDeflectorFace) {
  struct Case {
    int code;
    Face face;
    bool deflects;
    float dx, dy;  // after
  } cases[] = {
      {6, FACE_RIGHT, true, 4, 0},   {6, FACE_LEFT, false, -3, 1},   {6, FACE_TOP, false, 1, -3},
      {7, FACE_TOP, true, 0, -4},    {7, FACE_BOTTOM, false, 1, 3},  {8, FACE_LEFT, true, -4, 0},
      {8, FACE_RIGHT, false, 3, 1},  {9, FACE_BOTTOM, true, 0, 4},   {9, FACE_TOP, false, 1, -3},
      {11, FACE_RIGHT, true, 3, -3}, {11, FACE_TOP, true, 3, -3},    {11, FACE_LEFT, false, -3, 1},
      {12, FACE_LEFT, true, -3, -3}, {12, FACE_TOP, true, -3, -3},   {12, FACE_BOTTOM, false, 1, 3},
      {13, FACE_LEFT, true, -3, 3},  {13, FACE_BOTTOM, true, -3, 3}, {13, FACE_RIGHT, false, 3, 1},
      {14, FACE_RIGHT, true, 3, 3},  {14, FACE_BOTTOM, true, 3, 3},  {14, FACE_TOP, false, 1, -3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "code " << c.code << " face " << c.face);
    EmptyField();
    ClearFaceFlags();
    g_Records.clear();
    Put(5, 5, c.code);
    StageObject& b = BallAtFace(5, 5, c.face, 5);
    CollideBlockFaces();
    EXPECT_EQ(b.dx, c.dx);
    EXPECT_EQ(b.dy, c.dy);
    EXPECT_EQ(b.bounces, 4);
    EXPECT_EQ(g_Cells[Cell(5, 5)].code, c.code);
    EXPECT_EQ(Sounds(), std::vector<std::string>{Played(SOUND_BLOCK_BOUNCE)});
    EXPECT_EQ(FaceFlags(c.face)[0], c.deflects ? 0 : 1);
  }
}

TEST_F(CollisionTest, DeflectorIgnoresABallThatAlreadyHitAnotherCell) {
  Put(2, 5, BLOCK_SOLID);          // index 27: the ball reflects off its bottom face first
  Put(3, 4, BLOCK_DEFLECT_RIGHT);  // index 37: its right face would deflect
  StageObject& b = Ball(0, 212.0f, 133.0f, -3.0f, -3.0f, 5);
  CollideBlockFaces();
  EXPECT_EQ(b.dx, -3.0f);
  EXPECT_EQ(b.dy, 3.0f);
  EXPECT_EQ(b.bounces, 4);
}

// Only a side reflection off cell 0 leaves the last hit at "none", so only then can a deflector act in
// the same frame; the up deflector then refunds the bounce like a corner, the diagonal one does not.
TEST_F(CollisionTest, DeflectorAfterASideReflectionOffCellZero) {
  struct Case {
    int code;
    float dx, dy;
    int bounces;
  } cases[] = {{BLOCK_DEFLECT_UP, 0.0f, -4.0f, 4}, {BLOCK_DEFLECT_UP_RIGHT, 3.0f, -3.0f, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EmptyField();
    Put(0, 0, BLOCK_SOLID);  // right face x 48..49
    Put(1, 1, c.code);       // top face y 50..51
    StageObject& b = Ball(0, 52.0f, 48.0f, -3.0f, 3.0f, 5);
    CollideBlockFaces();
    EXPECT_EQ(b.dx, c.dx);
    EXPECT_EQ(b.dy, c.dy);
    EXPECT_EQ(b.bounces, c.bounces);
  }
}

// The face pass leaves out the balls that miss a cell's box; it must end exactly as testing every pair would.
struct FaceCall {
  int b, cell, face;
  bool operator==(const FaceCall&) const = default;
};
std::vector<FaceCall> g_Acted;

// Keeps the face test's contract: the scratch rectangles always; on overlap a flag, and a break for even codes.
void ContractFaceTest(int b, int cell, Face face) {
  const StageObject& block = g_Cells[cell];
  g_TestRect = BlockFaceRect(static_cast<int32_t>(block.x), static_cast<int32_t>(block.y), face, 0);
  g_BallRect = BallPartRect(g_Balls[b], face);
  if (!RectsOverlap(g_TestRect, g_BallRect)) return;
  g_Acted.push_back({b, cell, face});
  FaceFlags(face)[b] = 1;
  if (block.code % 2 == 0) g_Cells[cell].code = BLOCK_EMPTY;
}

void EveryPair() {
  ClearFaceFlags();
  for (int c = 0; c < kGridCells; ++c)
    for (int b = 0; b < kBallCount; ++b)
      for (int f = 0; f < kFaceCount; ++f)
        if (g_Cells[c].code != BLOCK_EMPTY && FaceFlags(static_cast<Face>(f))[b] == 0)
          ContractFaceTest(b, c, static_cast<Face>(f));
}

struct PassResult {
  std::vector<FaceCall> acted;
  std::vector<int32_t> codes;
  std::vector<int> flags;
  Rect testRect, ballRect;
};

PassResult RunPass(void (*setUp)(uint32_t), uint32_t seed, bool everyPair) {
  setUp(seed);
  g_Acted.clear();
  g_TestRect = g_BallRect = Rect{-1, -1, -1, -1};
  if (everyPair)
    EveryPair();
  else
    CollideBlockFaces(ContractFaceTest);
  PassResult r{g_Acted, {}, {}, g_TestRect, g_BallRect};
  for (const StageObject& cell : g_Cells) r.codes.push_back(cell.code);
  for (int f = 0; f < kFaceCount; ++f)
    for (int b = 0; b < kBallCount; ++b) r.flags.push_back(FaceFlags(static_cast<Face>(f))[b]);
  return r;
}

TEST_F(CollisionTest, PassEndsAsTestingEveryPairWould) {
  // Random fields with balls among the blocks.
  auto randomField = [](uint32_t seed) {
    uint32_t x = seed * 2654435761u + 1;
    auto next = [&x] {
      x ^= x << 13;
      x ^= x >> 17;
      x ^= x << 5;
      return x;
    };
    EmptyField();
    for (StageObject& cell : g_Cells)
      if (next() % 3 == 0) cell.code = static_cast<int32_t>(1 + next() % 14);
    for (int b = 0; b < kBallCount; ++b)
      Ball(b, static_cast<float>(next() % 460), static_cast<float>(next() % 980), 1.0f, 1.0f, 5);
  };
  // The last block breaks under the first ball while the others are far away: the cell has no block left for
  // them to be tested against.
  auto lastBlockBreaks = [](uint32_t) {
    EmptyField();
    for (int b = 0; b < kBallCount; ++b) Ball(b, -500.0f, -500.0f, 0.0f, 0.0f, 5);
    Put(5, 5, BLOCK_BREAKABLE);
    Ball(0, g_Cells[Cell(5, 5)].x, g_Cells[Cell(5, 5)].y + 22.0f, 1.0f, -3.0f, 5);
  };
  struct Case {
    const char* name;
    void (*setUp)(uint32_t);
    uint32_t seeds;
  } cases[] = {{"random fields", randomField, 40}, {"last block breaks", lastBlockBreaks, 1}};
  for (const Case& c : cases)
    for (uint32_t seed = 0; seed < c.seeds; ++seed) {
      SCOPED_TRACE(testing::Message() << c.name << " " << seed);
      PassResult all = RunPass(c.setUp, seed, true), pass = RunPass(c.setUp, seed, false);
      EXPECT_EQ(pass.acted, all.acted);
      EXPECT_EQ(pass.codes, all.codes);
      EXPECT_EQ(pass.flags, all.flags);
      EXPECT_TRUE(pass.testRect.left == all.testRect.left && pass.testRect.top == all.testRect.top &&
                  pass.testRect.right == all.testRect.right && pass.testRect.bottom == all.testRect.bottom);
      EXPECT_TRUE(pass.ballRect.left == all.ballRect.left && pass.ballRect.top == all.ballRect.top &&
                  pass.ballRect.right == all.ballRect.right && pass.ballRect.bottom == all.ballRect.bottom);
    }
}

}  // namespace
