// The menu's balls: the orbit balls read from the ball file, and the three rings of four built once a run.
#include <cmath>
#include <cstdio>
#include <utility>

#include "platform/files.h"
#include "scenes/menu.h"
#include "shell/global_registry.h"
#include "shell/pictures.h"
#include "shell/sprite.h"
#include "shell/text_reader.h"

const char kMenuBallFileName[] = "text/menu/ball.txt";
PELLOX_RECORDS(MenuSprite[kMenuOrbitBalls], g_MenuOrbitBalls, kMenuSpriteFields);
PELLOX_RECORDS(MenuSprite[kMenuRingBalls], g_MenuRingBalls, kMenuSpriteFields);
PELLOX_GLOBAL(int32_t, g_MenuHiddenSlot, 2);

namespace {

// The ball sheet has four columns and the device repeats the picture, so any column shows the one it
// wraps to; keeping it in 0..3 shows the same and keeps column + 1 from overflowing.
int32_t WrapColumn(int32_t column) {
  int32_t c = column % 4;
  return c < 0 ? c + 4 : c;
}

// Fields the file does not supply keep their value, as the formatted reads this file was made for did.
bool ReadBallRecord(std::FILE* file, MenuSprite* ball) {
  int32_t column;
  if (!ReadFloat(file, &ball->sizeX) || !ReadFloat(file, &ball->sizeY) || !ReadFloat(file, &ball->angle) ||
      !ReadFloat(file, &ball->speed) || !ReadInt(file, &column))
    return false;
  ball->column = WrapColumn(column);
  return true;
}

void DrawBall(int slot, const MenuSprite& ball, float halfSize) {
  float u0 = static_cast<float>(ball.column) / 4.0f;
  float u1 = static_cast<float>(ball.column + 1) / 4.0f;
  DrawSprite(slot, 640.0f + ball.x, kScreenCentreY + ball.y, halfSize, halfSize, u0, 0.0f, u1, 1.0f);
}

void PlaceBall(MenuSprite* ball) {
  ball->y = std::sin(ball->angle * g_DegToRad) * ball->sizeY;
  ball->x = std::cos(ball->angle * g_DegToRad) * ball->sizeX;
}

}  // namespace

void ReadMenuBallFile(const char* path) {
  if (std::FILE* file = OpenFileForReading(path, FileKind::Text, "r")) {
    for (MenuSprite& ball : g_MenuOrbitBalls)
      if (!ReadBallRecord(file, &ball)) break;
    std::fclose(file);
  }
  for (int i = kMenuFastBalls; i < kMenuOrbitBalls; ++i) g_MenuOrbitBalls[i].speed /= 3.0f;
}

void BuildMenuRingBalls() {
  for (int ring = 0; ring < 3; ++ring) {
    for (int slot = 0; slot < 4; ++slot) {
      MenuSprite& ball = g_MenuRingBalls[ring * 4 + slot];
      ball.sizeX = ball.sizeY = static_cast<float>(200 * ring + 120);
      ball.angle = static_cast<float>(90 * slot);
      ball.column = ring + 1;
      ball.speed = ring == 1 ? -5.0f : 5.0f;
      ball.visible = slot == 0 ? 0 : 1;
    }
  }
  // The middle ring turns the other way; swapping two of its balls keeps one slot number at 180 degrees
  // in all three rings after every quarter turn.
  MenuSprite& a = g_MenuRingBalls[4 + 1];
  MenuSprite& b = g_MenuRingBalls[4 + 3];
  std::swap(a.sizeX, b.sizeX);
  std::swap(a.sizeY, b.sizeY);
  std::swap(a.angle, b.angle);
}

void UpdateMenuOrbitBalls() {
  for (MenuSprite& ball : g_MenuOrbitBalls) {
    ball.angle += ball.speed;
    if (ball.angle >= 360.0f) ball.angle = 0.0f;
    PlaceBall(&ball);
    // Twice on purpose: additive, so its light counts double.
    DrawBall(MENU_SLOT_ORBIT_BALLS, ball, 10.0f);
    DrawBall(MENU_SLOT_ORBIT_BALLS, ball, 10.0f);
  }
}

void UpdateMenuRingBalls() {
  for (int i = 0; i < kMenuRingBalls; ++i) {
    MenuSprite& ball = g_MenuRingBalls[i];
    PlaceBall(&ball);
    ball.visible = i % 4 == g_MenuHiddenSlot ? 0 : 1;
    if (ball.visible == 1) DrawBall(MENU_SLOT_RING_BALLS, ball, 50.0f);
  }
}
