// The launcher with its barrels, and the aim preview: the traced path with its dots, the saved paths of
// the round's shots and the launch-ready pulse. The preview path is worked out here every frame.
#include <cmath>

#include "play/aim_state.h"
#include "play/stage_state.h"
#include "play/stage_steps.h"
#include "shell/global_registry.h"
#include "shell/graphics.h"
#include "shell/pictures.h"
#include "shell/sprite.h"

// Draws the loaded ball, the barrels and the aim preview. DrawAimPreview empties the shared path
// and dot arrays, then TraceAimPath walks the ray from the launcher and passes each straight piece
// to LayDots; saved shots are only read here. DrawAimPreview sets no blend mode of its own, so
// after DrawLauncher it draws with the additive one left set there.
PELLOX_FILE_GLOBAL(float[kAimDots], g_AimDotY);

namespace {

constexpr float kPathStartX = 230.0f;
constexpr float kPathStartY = 448.0f;
constexpr int kMaxReflections = 3;

// The ball and strip pictures hold four types side by side: type 2 spans u 0.5 to 0.75.
float TypeU0(int32_t type) { return static_cast<float>(type) / 4.0f; }
float TypeU1(int32_t type) { return (static_cast<float>(type) + 1.0f) / 4.0f; }

// The aim path's segment from Q over S steps of D: a dot every 10 steps, the first on Q.
void LayDots(float qx, float qy, float dx, float dy, int32_t steps) {
  // A piece of 25 steps gets dots at 0, 10 and 20. Once the arrays are full, further dots are
  // dropped.
  for (int j = 0; steps > 0; ++j) {
    float along = static_cast<float>(10 * j);
    if (g_AimDotCount < kAimDots) {
      g_AimDotX[g_AimDotCount] = qx + along * dx;
      g_AimDotY[g_AimDotCount] = qy + along * dy;
      g_AimDotCount += 1;
    }
    steps = steps > 10 ? steps - 10 : 0;
  }
}

// Walks in steps of length 1 and tests only the field's edges, not the blocks. It ends below the
// field or at the third reflection. Aimed straight up at 270, it turns at the top after about 438
// steps and leaves at the bottom with two segments.
void TraceAimPath() {
  float a = g_AimAngle * g_DegToRad;
  float dx = std::cos(a);
  float dy = std::sin(a);
  float px = kPathStartX, py = kPathStartY;
  float qx = px, qy = py;
  int k = 0;
  int32_t steps = 0;
  for (;;) {
    px += dx;
    py += dy;
    steps += 1;
    bool negateX = false, negateY = false, ends = false;
    // A step past a side and the top together turns only x; the next step is still above the top
    // and turns y, which uses up a second reflection.
    if (px >= 450.0f || px <= 10.0f) {
      negateX = true;
    } else if (py <= 10.0f) {
      negateY = true;
    } else if (py >= 480.0f) {
      ends = true;
    } else {
      continue;
    }
    if (ends) {
      g_AimPathX[k + 1] = px;
      g_AimPathY[k + 1] = py;
      // Gives the number of segments, as the count at each reflection does; that one relies on the
      // caller having set it to 0.
      g_AimPathCount = k + 1;
    } else {
      k += 1;
      g_AimPathCount += 1;
      g_AimPathX[k] = px;
      g_AimPathY[k] = py;
    }
    LayDots(qx, qy, dx, dy, steps);
    steps = 0;
    qx = px;
    qy = py;
    if (negateX) dx = -dx;
    if (negateY) dy = -dy;
    if (ends || k == kMaxReflections) return;
  }
}

// One strip per segment of every saved path, its four corners written straight into the quad: the
// ends stay horizontal, so a segment running downwards turns the strip round and the device culls it.
void DrawSavedPaths(float w) {
  // Saved shots are numbered from 1, so the last usable index is kBarrelCount - 1.
  int shots = g_SavedShotCount < kBarrelCount - 1 ? g_SavedShotCount : kBarrelCount - 1;
  for (int r = 1; r <= shots; ++r) {
    int segments = g_SavedShotSegments[r] < kAimPathPoints - 1 ? g_SavedShotSegments[r] : kAimPathPoints - 1;
    const float* x = g_SavedShotX[r];
    const float* y = g_SavedShotY[r];
    for (int s = 0; s < segments; ++s) {
      g_Quad[0].x = x[s + 1] - w;
      g_Quad[0].y = y[s + 1];
      g_Quad[1].x = x[s + 1] + w;
      g_Quad[1].y = y[s + 1];
      g_Quad[2].x = x[s] + w;
      g_Quad[2].y = y[s];
      g_Quad[3].x = x[s] - w;
      g_Quad[3].y = y[s];
      SetQuadTexCoords(TypeU0(g_SavedShotType[r]), 0.0f, TypeU1(g_SavedShotType[r]), 1.0f);
      DeviceSetTexture(g_Textures[STAGE_SLOT_STRIPS]);
      DeviceDrawQuad(g_Quad);
    }
  }
}

}  // namespace

void DrawLauncher() {
  SetNormalBlend();
  if (g_BallsInFlight == 0) {
    float u0 = TypeU0(g_QueueTypes[0]), u1 = TypeU1(g_QueueTypes[0]);
    if (g_BarrelCount - 1 == g_BallsPerLaunch) {
      u0 = 0.0f;
      u1 = 0.25f;
    }
    DrawSprite(STAGE_SLOT_BALLS, 230.0f, 447.0f, 10.0f, 10.0f, u0, 0.0f, u1, 1.0f);
  }
  int barrels = g_BarrelCount < 0 ? 0 : g_BarrelCount > kBarrelCount ? kBarrelCount : g_BarrelCount;
  // Only the newest barrel follows the aim; the others keep their angles. The barrel angle runs 90
  // degrees ahead, so aim 270 gives 360, a full turn.
  if (barrels > 0) g_Barrels[barrels - 1].angle = g_AimAngle + 90.0f;
  for (int i = 0; i < barrels; ++i) {
    if (i == g_BallsPerLaunch) continue;
    DrawSpriteRotated(STAGE_SLOT_BARREL, 229.0f, 448.0f, 20.0f, 50.0f, g_Barrels[i].angle * g_DegToRad, 0.0f, 0.0f,
                      1.0f, 1.0f);
  }
  SetAdditiveBlend();
}

void DrawAimPreview() {
  if (g_IntroActive || g_Cleared || g_Failed) return;
  g_AimPathX[0] = kPathStartX;
  g_AimPathY[0] = kPathStartY;
  // Unused dots are parked outside the screen.
  for (int i = 0; i < kAimDots; ++i) {
    g_AimDotX[i] = -10.0f;
    g_AimDotY[i] = -10.0f;
  }
  g_AimDotCount = 0;
  g_AimPathCount = 0;

  bool ballActive = false;
  for (const StageObject& ball : g_Balls) ballActive = ballActive || ball.active == 1;
  if (!ballActive) {
    TraceAimPath();
    if (g_PlacedTotal != g_PlaceLimit && g_PlacedTotal != kBallCount) {
      float u0 = TypeU0(g_QueueTypes[0]), u1 = TypeU1(g_QueueTypes[0]);
      for (int j = 0; j < g_AimDotCount; ++j)
        DrawSprite(STAGE_SLOT_BALLS, g_AimDotX[j], g_AimDotY[j], 3.0f, 3.0f, u0, 0.0f, u1, 1.0f);
    }
    DrawSavedPaths(10.0f);
    if (g_PlacedTotal == g_PlaceLimit) {
      // Width and alpha move together: at size 20 the alpha is 150, and at size 50 it is 0, after
      // which the pulse starts again.
      if (g_ReadyPulseSize > 49.0f) {
        g_ReadyPulseSize = 0.0f;
        g_ReadyPulseAlpha = 250.0f;
      } else {
        g_ReadyPulseSize += 1.0f;
        g_ReadyPulseAlpha -= 5.0f;
      }
      SetQuadColour(AlphaWhite(static_cast<int32_t>(g_ReadyPulseAlpha)));
      DrawSavedPaths(g_ReadyPulseSize);
    }
  }
  // Undoes the pulse's alpha, which later quads would otherwise take on.
  SetQuadColour(0xFFFFFFFFu);
}
