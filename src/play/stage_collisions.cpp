// Collisions of the stage rules: walls, block faces with their deflectors, and the corner fix-ups.
// All tests are overlaps of integer rectangles around the ball's truncated centre.
#include "play/collision_state.h"
#include "play/stage_rules.h"
#include "shell/global_registry.h"
#include "shell/sound.h"

// Bounces the balls off walls and blocks, charges each hit to the ball's bounce budget and breaks
// blocks. CollideBlockFaces clears the per-ball face flags and g_LastHitCell, then tests blocks
// against balls face by face; a hit mirrors the ball's step and sets a flag, or a deflector gives
// it a new step. FixCorners reads those flags, so it has to run after that pass and before the
// next one clears them. CollideWalls uses no flags.
PELLOX_FILE_GLOBAL(uint8_t[kBallCount], g_HitBottomFace);

// Touching edges count as overlap and a ball reaches 5 each way, so its truncated centre hits from
// x 445 on the right, 14 on the left, y 15 at the top and 515 at the bottom.
const WallRects kStageWalls = {
    {450, 0, 640, 550},  // right
    {0, 0, 9, 550},      // left
    {0, 0, 640, 10},     // top
    {0, 520, 640, 530},  // bottom
};

namespace {

struct Step {
  float dx, dy;
};

// The new step a deflector face gives; false when the face of this code is not a deflector face.
bool DeflectorStep(int32_t code, Face face, Step* out) {
  // y grows downward, so a negative dy goes up. A straight deflector answers on one face, a
  // diagonal one on two: BLOCK_DEFLECT_UP_RIGHT gives (3, -3) from its right and its top. Its
  // other faces reflect like those of a plain block.
  switch (face) {
    case FACE_RIGHT:
      if (code == BLOCK_DEFLECT_RIGHT)
        *out = {4.0f, 0.0f};
      else if (code == BLOCK_DEFLECT_UP_RIGHT)
        *out = {3.0f, -3.0f};
      else if (code == BLOCK_DEFLECT_DOWN_RIGHT)
        *out = {3.0f, 3.0f};
      else
        return false;
      return true;
    case FACE_LEFT:
      if (code == BLOCK_DEFLECT_LEFT)
        *out = {-4.0f, 0.0f};
      else if (code == BLOCK_DEFLECT_UP_LEFT)
        *out = {-3.0f, -3.0f};
      else if (code == BLOCK_DEFLECT_DOWN_LEFT)
        *out = {-3.0f, 3.0f};
      else
        return false;
      return true;
    case FACE_TOP:
      if (code == BLOCK_DEFLECT_UP)
        *out = {0.0f, -4.0f};
      else if (code == BLOCK_DEFLECT_UP_RIGHT)
        *out = {3.0f, -3.0f};
      else if (code == BLOCK_DEFLECT_UP_LEFT)
        *out = {-3.0f, -3.0f};
      else
        return false;
      return true;
    case FACE_BOTTOM:
      if (code == BLOCK_DEFLECT_DOWN)
        *out = {0.0f, 4.0f};
      else if (code == BLOCK_DEFLECT_DOWN_LEFT)
        *out = {-3.0f, 3.0f};
      else if (code == BLOCK_DEFLECT_DOWN_RIGHT)
        *out = {3.0f, 3.0f};
      else
        return false;
      return true;
  }
  return false;
}

bool SideFlagSet(int b) { return g_HitRightFace[b] || g_HitLeftFace[b]; }

// Replaces the step instead of mirroring it, and sets no face flag, so this hit gives FixCorners
// nothing to correct.
void Deflect(int b, int cell, Face face, Step step) {
  StageObject& ball = g_Balls[b];
  ball.dx = step.dx;
  ball.dy = step.dy;
  g_LastHitCell[b] = cell;
  ball.bounces -= 1;
  int32_t code = g_Cells[cell].code;
  if (((face == FACE_TOP && code == BLOCK_DEFLECT_UP) || (face == FACE_BOTTOM && code == BLOCK_DEFLECT_DOWN)) &&
      SideFlagSet(b))
    ball.bounces += 1;
  PlayEffect(SOUND_BLOCK_BOUNCE);
}

void TestFace(int b, int cell, Face face) {
  StageObject& ball = g_Balls[b];
  const StageObject& block = g_Cells[cell];
  g_TestRect = BlockFaceRect(static_cast<int32_t>(block.x), static_cast<int32_t>(block.y), face, 0);
  g_BallRect = BallPartRect(ball, face);
  if (!RectsOverlap(g_TestRect, g_BallRect) || !NeighbourEmpty(cell, face) || !MovingInto(ball, face)) return;
  Step step;
  if (DeflectorStep(block.code, face, &step)) {
    // A deflector acts only while g_LastHitCell is 0. The reflection below also accepts the cell
    // already recorded, so a ball can reflect off two faces of one block.
    if (g_LastHitCell[b] == 0) Deflect(b, cell, face, step);
  } else if ((g_LastHitCell[b] == 0 || g_LastHitCell[b] == cell) && ball.bounces >= 0) {
    ReflectOffBlock(b, cell, face);
  }
}

}  // namespace

// The budget of -1 fails the bounces test in CollideWalls, so the bottom wall does not lose the
// same ball, and lower g_BallsInFlight, twice.
void LoseBall(StageObject& ball) {
  ball.bounces = -1;
  ball.active = 0;
  g_BallsInFlight -= 1;
  if (g_BallsInFlight == 0) g_BarrelCount = 1;
}

// A budget of 0 still allows one bounce and leaves -1, after which no wall acts. In the top right
// corner such a ball flips dx at the right wall, then is passed over at the top and keeps its dy.
void CollideWalls(const WallRects& walls) {
  for (StageObject& ball : g_Balls) {
    if (ball.bounces >= 0 && RectsOverlap(BallRectOf(ball), walls.right)) {
      ball.bounces -= 1;
      ball.dx = -ball.dx;
      PlayEffect(SOUND_WALL_BOUNCE);
    }
  }
  for (StageObject& ball : g_Balls) {
    if (ball.bounces >= 0 && RectsOverlap(BallRectOf(ball), walls.left)) {
      ball.bounces -= 1;
      ball.dx = -ball.dx;
      PlayEffect(SOUND_WALL_BOUNCE);
    }
  }
  for (StageObject& ball : g_Balls) {
    if (ball.bounces >= 0 && RectsOverlap(BallRectOf(ball), walls.top)) {
      ball.bounces -= 1;
      ball.dy = -ball.dy;
      PlayEffect(SOUND_WALL_BOUNCE);
    }
  }
  for (StageObject& ball : g_Balls) {
    if (ball.bounces >= 0 && RectsOverlap(BallRectOf(ball), walls.bottom)) {
      LoseBall(ball);
      PlayEffect(SOUND_WALL_BOUNCE);
    }
  }
}

Rect BallRectOf(const StageObject& ball) {
  int32_t ix = static_cast<int32_t>(ball.x);
  int32_t iy = static_cast<int32_t>(ball.y);
  return {ix - 5, iy - 5, ix + 5, iy + 5};
}

// Only the half of the ball nearest the face is tested. For a block at x 100 the right face spans
// 118 to 119 and the ball's left half ix - 5 to ix, so they meet for ix from 118 to 124; a centre
// deeper inside misses.
Rect BallPartRect(const StageObject& ball, Face face) {
  int32_t ix = static_cast<int32_t>(ball.x);
  int32_t iy = static_cast<int32_t>(ball.y);
  switch (face) {
    case FACE_RIGHT:
      return {ix - 5, iy - 5, ix, iy + 5};
    case FACE_LEFT:
      return {ix, iy - 5, ix + 5, iy + 5};
    case FACE_TOP:
      return {ix - 5, iy, ix + 5, iy + 5};
    case FACE_BOTTOM:
      return {ix - 5, iy - 5, ix + 5, iy};
  }
  return {ix - 5, iy - 5, ix + 5, iy + 5};
}

// A face is a strip one unit thick. rightShift moves the right face and lengthens the top and
// bottom ones to match; TestFace passes 0.
Rect BlockFaceRect(int32_t cx, int32_t cy, Face face, int32_t rightShift) {
  switch (face) {
    case FACE_RIGHT:
      return {cx + 18 + rightShift, cy - 20, cx + 19 + rightShift, cy + 20};
    case FACE_LEFT:
      return {cx - 20, cy - 20, cx - 19, cy + 20};
    case FACE_TOP:
      return {cx - 20, cy - 20, cx + 19 + rightShift, cy - 19};
    case FACE_BOTTOM:
      return {cx - 20, cy + 19, cx + 19 + rightShift, cy + 20};
  }
  return {cx - 20, cy - 20, cx + 20, cy + 20};
}

// A face covered by another block cannot be hit, so a ball running along a joined row does not
// catch on the seams. The grid's edge counts as open. Codes are read live: a block broken earlier
// in the pass uncovers its neighbours at once.
bool NeighbourEmpty(int cell, Face face) {
  if (cell < 0 || cell >= kGridCells) return true;
  int row = cell / kGridColumns;
  int column = cell % kGridColumns;
  int n;
  switch (face) {
    case FACE_RIGHT:
      if (column == kGridColumns - 1) return true;
      n = cell + 1;
      break;
    case FACE_LEFT:
      if (column == 0) return true;
      n = cell - 1;
      break;
    case FACE_TOP:
      if (row == 0) return true;
      n = cell - kGridColumns;
      break;
    case FACE_BOTTOM:
      if (row == kGridRows - 1) return true;
      n = cell + kGridColumns;
      break;
    default:
      return true;
  }
  return g_Cells[n].code == BLOCK_EMPTY;
}

// A reflected ball may still overlap the face on the next pass, but its step then points away, so
// it is not turned back in.
bool MovingInto(const StageObject& ball, Face face) {
  switch (face) {
    case FACE_RIGHT:
      return ball.dx < 0.0f;
    case FACE_LEFT:
      return ball.dx > 0.0f;
    case FACE_TOP:
      return ball.dy > 0.0f;
    case FACE_BOTTOM:
      return ball.dy < 0.0f;
  }
  return false;
}

uint8_t* FaceFlags(Face face) {
  switch (face) {
    case FACE_RIGHT:
      return g_HitRightFace;
    case FACE_LEFT:
      return g_HitLeftFace;
    case FACE_TOP:
      return g_HitTopFace;
    case FACE_BOTTOM:
      return g_HitBottomFace;
  }
  return g_HitRightFace;
}

// Colour codes are compared with the ball type directly, so both have to use the same numbers;
// type 0 breaks all three colours.
bool BlockBreaksUnder(int32_t code, int32_t ballType) {
  if (code >= BLOCK_COLOUR_1 && code <= BLOCK_COLOUR_3) return code == ballType || ballType == 0;
  return code == BLOCK_BREAKABLE || code == BLOCK_TARGET;
}

void BreakCell(int cell) {
  // Copied first, since the next line overwrites the code.
  g_FxCode[cell] = g_Cells[cell].code;
  g_Cells[cell].code = BLOCK_EMPTY;
  g_Cells[cell].active = 1;
  PlayEffect(SOUND_BLOCK_BREAK);
}

void ReflectOffBlock(int b, int cell, Face face) {
  StageObject& ball = g_Balls[b];
  if (face == FACE_RIGHT || face == FACE_LEFT)
    ball.dx = -ball.dx;
  else
    ball.dy = -ball.dy;
  FaceFlags(face)[b] = 1;
  g_LastHitCell[b] = cell;
  ball.bounces -= 1;
  // Gives the bounce back if a side face was already flagged in this pass: a ball with 3 left
  // drops to 2 at the side and stays at 2 at the top.
  if ((face == FACE_TOP || face == FACE_BOTTOM) && SideFlagSet(b)) ball.bounces += 1;
  StageObject& block = g_Cells[cell];
  if (BlockBreaksUnder(block.code, ball.code) && block.active == 0)
    BreakCell(cell);
  else
    PlayEffect(SOUND_BLOCK_BOUNCE);
}

void ClearFaceFlags() {
  for (int b = 0; b < kBallCount; ++b) {
    g_HitRightFace[b] = 0;
    g_HitLeftFace[b] = 0;
    g_HitTopFace[b] = 0;
    g_HitBottomFace[b] = 0;
    g_LastHitCell[b] = 0;
  }
}

// The order of cell, ball, face decides the outcome: a block broken by one ball is gone for the
// balls after it. A test passed in may change the flags of its own ball only.
void CollideBlockFaces(FaceTest test) {
  ClearFaceFlags();
  // A ball whose rectangle misses the cell's box fails every face test of that cell, and such a test changes only
  // the scratch rectangles: those tests are left out (a full field against thirty balls is some thirty thousand
  // tests a frame). If the last test due was one of them, it runs at the end, so the scratch rectangles end as
  // they would; the ball's flags are still those it had then, as only its own tests change them. No test moves a
  // ball or a block, so the rectangles hold for the whole pass.
  Rect balls[kBallCount];
  for (int b = 0; b < kBallCount; ++b) balls[b] = BallRectOf(g_Balls[b]);
  int skippedCell = -1, skippedBall = 0;
  for (int c = 0; c < kGridCells; ++c) {
    if (g_Cells[c].code == BLOCK_EMPTY) continue;
    const int32_t cx = static_cast<int32_t>(g_Cells[c].x), cy = static_cast<int32_t>(g_Cells[c].y);
    const Rect box = {cx - 20, cy - 20, cx + 20, cy + 20};
    // A block broken by one of its tests takes no further tests, left out or not.
    for (int b = 0; b < kBallCount && g_Cells[c].code != BLOCK_EMPTY; ++b) {
      const Rect& r = balls[b];
      // RectsOverlap written out: this runs for every pair.
      if (!(box.left <= r.right && box.top <= r.bottom && box.right >= r.left && box.bottom >= r.top)) {
        // With all four flags set no test was due here, so there is none to make up.
        if (!g_HitRightFace[b] || !g_HitLeftFace[b] || !g_HitTopFace[b] || !g_HitBottomFace[b]) {
          skippedCell = c;
          skippedBall = b;
        }
        continue;
      }
      for (int f = 0; f < kFaceCount; ++f) {
        Face face = static_cast<Face>(f);
        if (g_Cells[c].code == BLOCK_EMPTY || FaceFlags(face)[b] != 0) continue;
        test(b, c, face);
        skippedCell = -1;
      }
    }
  }
  if (skippedCell < 0) return;
  // Searched from the last face down, because the last test due was the highest face whose flag is
  // still clear.
  for (int f = kFaceCount - 1; f >= 0; --f) {
    Face face = static_cast<Face>(f);
    if (FaceFlags(face)[skippedBall] == 0) {
      test(skippedBall, skippedCell, face);
      return;
    }
  }
}

void CollideBlockFaces() { CollideBlockFaces(TestFace); }

// Flips only a component that still heads into the corner: a ball that came in at (-3, 3) and
// reflected off the top and the right already has (3, -3) and stays as it is. With both side flags
// set, the left checks come last and decide dx.
void FixCorners() {
  for (int b = 0; b < kBallCount; ++b) {
    StageObject& ball = g_Balls[b];
    bool top = g_HitTopFace[b], bottom = g_HitBottomFace[b];
    bool right = g_HitRightFace[b], left = g_HitLeftFace[b];
    if (top && right && ball.dy > 0.0f) ball.dy = -ball.dy;
    if (top && left && ball.dy > 0.0f) ball.dy = -ball.dy;
    if (bottom && right && ball.dy < 0.0f) ball.dy = -ball.dy;
    if (bottom && left && ball.dy < 0.0f) ball.dy = -ball.dy;
    if (top && right && ball.dx < 0.0f) ball.dx = -ball.dx;
    if (top && left && ball.dx > 0.0f) ball.dx = -ball.dx;
    if (bottom && right && ball.dx < 0.0f) ball.dx = -ball.dx;
    if (bottom && left && ball.dx > 0.0f) ball.dx = -ball.dx;
  }
}
