// The ball menu: its sprite record, its state and the steps of its frame routine, in call order.
#pragma once
#include <cstdint>

#include "shell/global_registry.h"

// One moving picture of the menu: an orbit ball, a ring ball, a choice panel or the decision zoom.
struct MenuSprite {
  float x;  // offset from the orbit centre (balls) or from the panel's base point
  float y;
  float sizeX;  // ellipse or ring radius (balls), half width (panels)
  float sizeY;
  float angle;  // degrees on the orbit (balls), radians (decision zoom)
  float speed;  // degrees per frame, signed
  int32_t column;
  uint8_t visible;
};
inline constexpr GlobalField kMenuSpriteFields[] = {
    PELLOX_FIELD(MenuSprite, x),      PELLOX_FIELD(MenuSprite, y),       PELLOX_FIELD(MenuSprite, sizeX),
    PELLOX_FIELD(MenuSprite, sizeY),  PELLOX_FIELD(MenuSprite, angle),   PELLOX_FIELD(MenuSprite, speed),
    PELLOX_FIELD(MenuSprite, column), PELLOX_FIELD(MenuSprite, visible),
};

constexpr int kMenuOrbitBalls = 58;
constexpr int kMenuRingBalls = 12;
constexpr int kMenuFastBalls = 35;  // balls from this one on run at a third of the speed written

extern const char kMenuBallFileName[];

// Scene state (menu.cpp).
extern uint8_t g_MenuFirstEntry;
extern int32_t g_MenuCursor;  // 0 stage select, 1 how-to, 2 options, 3 quit
extern int32_t g_MenuFadeAlpha;
extern uint8_t g_MenuFadingIn;
extern uint8_t g_MenuDeciding;
extern uint8_t g_MenuLeaving;
extern MenuSprite g_MenuPanels[3];  // right panel, left panel, decision zoom

// Balls (menu_balls.cpp).
extern MenuSprite g_MenuOrbitBalls[kMenuOrbitBalls];
extern MenuSprite g_MenuRingBalls[kMenuRingBalls];  // ring * 4 + slot
extern int32_t g_MenuHiddenSlot;                    // 100 while the rings turn

// Drawing (menu_drawing.cpp).
extern float g_MenuHighlightSize[2];
extern float g_MenuHighlightAngle;
extern uint8_t g_MenuSettled;

// Cursor and turns (menu_control.cpp).
extern uint8_t g_MenuTurning;
extern int32_t g_MenuTurnFrames;
extern uint8_t g_MenuLastWasUp;
extern uint8_t g_MenuLastWasDown;

// Reads the ball file into the orbit balls (at most 58 records; what the file does not supply keeps its
// value), then slows balls 35 to 57 to a third.
void ReadMenuBallFile(const char* path);
void BuildMenuRingBalls();

void UpdateMenuOrbitBalls();
void UpdateMenuRingBalls();
void DrawMenuBackground();
void DrawMenuRings();
void DrawMenuHighlight();
void DrawMenuCaption();
void DrawMenuPanels();
void UpdateMenuCursor();
void UpdateMenuDecision();
void UpdateMenuFades();
