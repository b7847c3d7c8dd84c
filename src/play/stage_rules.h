// The pieces of the stage rules, shared by the stage scene's rules step and the how-to's copy of it.
// The callers decide when a piece applies (keys, debounces, gates); the pieces do the change.
#pragma once
#include <cstdint>

#include "play/stage_state.h"
#include "shell/sound_slots.h"
#include "shell/sprite.h"

// Sound slots of the rules.

// Shots.
void MoveBalls();
bool RoundComplete();
// Places ball g_PlacedTotal along the current aim (sound, lists, counters, saved path, barrel).
void PlaceShot();
void SoundRoundComplete();
// Puts the round's newest shot back at the head of the queue.
void TakeBackShot();
// Launches every placed ball not launched yet. With countEach, every ball launched adds one to the
// balls in flight; otherwise the count becomes g_BallsPerLaunch.
void LaunchRound(bool countEach);
void ExplodeAllCells();

// Walls: right, left, top, bottom, tested in that order.
struct WallRects {
  Rect right, left, top, bottom;
};
extern const WallRects kStageWalls;
void CollideWalls(const WallRects& walls);
// A ball lost at the bottom.
void LoseBall(StageObject& ball);

// Block faces.
enum Face { FACE_RIGHT, FACE_LEFT, FACE_TOP, FACE_BOTTOM };
constexpr int kFaceCount = 4;
Rect BallRectOf(const StageObject& ball);
// The half of the ball that meets the face: left half for a right face, and so on.
Rect BallPartRect(const StageObject& ball, Face face);
// The face's rectangle around the cell centre; rightShift moves its right-hand edges outwards.
Rect BlockFaceRect(int32_t cx, int32_t cy, Face face, int32_t rightShift);
// The neighbour beyond the face is empty; outside the grid counts as empty.
bool NeighbourEmpty(int cell, Face face);
bool MovingInto(const StageObject& ball, Face face);
uint8_t* FaceFlags(Face face);
bool BlockBreaksUnder(int32_t code, int32_t ballType);
void BreakCell(int cell);
// Reflection of ball b off face of cell c: step reversed, flag, last hit, bounce paid (a corner pays
// once), then the block breaks or the bounce sounds.
void ReflectOffBlock(int b, int cell, Face face);
void ClearFaceFlags();
// Ball b against one face of a cell whose code is not 0 and whose flag for that side the ball lacks. A test acts
// only when its face rectangle, which lies within (cx - 20, cy - 20, cx + 20, cy + 20), overlaps its ball part,
// which lies within the ball's rectangle; otherwise it changes nothing but g_TestRect and g_BallRect.
using FaceTest = void (*)(int b, int cell, Face face);
// Clears the flags, then tests every face of every cell against every ball, cells in index order.
void CollideBlockFaces(FaceTest test);
void CollideBlockFaces();
void FixCorners();
