// The ending's drifting squares: each free slot spawns one with a chance of 1 in 150 a frame, above the
// screen; it drifts down and right, spinning, until it has left the screen.
#include <cstdlib>

#include "scenes/ending.h"
#include "shell/global_registry.h"
#include "shell/shared_pictures.h"
#include "shell/sprite.h"

PELLOX_GLOBAL(float[kSparkleCount], g_SparkleX);
PELLOX_GLOBAL(float[kSparkleCount], g_SparkleY);
PELLOX_GLOBAL(float[kSparkleCount], g_SparkleAngle);
PELLOX_GLOBAL(float[kSparkleCount], g_SparkleDX);
PELLOX_GLOBAL(float[kSparkleCount], g_SparkleDY);
PELLOX_GLOBAL(float[kSparkleCount], g_SparkleSpin);
PELLOX_GLOBAL(float[kSparkleCount], g_SparkleSize);
PELLOX_GLOBAL(int32_t[kSparkleCount], g_SparkleAlpha);
PELLOX_GLOBAL(int32_t[kSparkleCount], g_SparkleRoll);
PELLOX_GLOBAL(uint8_t[kSparkleCount], g_SparkleActive);
PELLOX_GLOBAL(uint8_t[kSparkleCount], g_SparkleFresh);

void DrawEndingSparkles() {
  for (int i = 0; i < kSparkleCount; ++i) {
    if (g_SparkleActive[i] == 0) g_SparkleRoll[i] = std::rand() % 150;
    if (g_SparkleRoll[i] == 1 && g_SparkleActive[i] == 0) {
      g_SparkleActive[i] = 1;
      g_SparkleFresh[i] = 1;
    }
    if (g_SparkleActive[i] == 1 && g_SparkleFresh[i] == 1) {
      // One rand() per field, in this order, so a seed gives the same squares.
      g_SparkleX[i] = static_cast<float>(std::rand() % 800 - 300);
      g_SparkleY[i] = static_cast<float>(std::rand() % 100 - 300);
      g_SparkleAngle[i] = static_cast<float>(std::rand() % 360);
      g_SparkleAlpha[i] = std::rand() % 128;
      g_SparkleSize[i] = static_cast<float>(std::rand() % 50 + 10);
      g_SparkleDX[i] = static_cast<float>(std::rand() % 50 + 1) / 10.0f;
      g_SparkleDY[i] = static_cast<float>(std::rand() % 50 + 1) / 10.0f;
      g_SparkleSpin[i] = static_cast<float>(std::rand() % 10 + 1) / 100.0f;
      g_SparkleFresh[i] = 0;
    }
    if (g_SparkleActive[i] == 1) {
      g_SparkleX[i] += g_SparkleDX[i];
      g_SparkleY[i] += g_SparkleDY[i];
      g_SparkleAngle[i] += g_SparkleSpin[i];
      SetQuadColour(AlphaWhite(g_SparkleAlpha[i]));
      // Blend in force: additive, as the staff roll left it.
      DrawSpriteRotated(SLOT_WHITE, g_SparkleX[i], g_SparkleY[i], g_SparkleSize[i], g_SparkleSize[i], g_SparkleAngle[i],
                        0.0f, 0.0f, 1.0f, 1.0f);
    }
    if (g_SparkleX[i] >= 800.0f || g_SparkleY[i] >= 640.0f) g_SparkleActive[i] = 0;
  }
}
