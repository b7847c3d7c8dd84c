// The steps of the stage scene's frame, in the order RunStageScene calls them (which is the drawing
// order), and the helpers the how-to scene shares with it.
#pragma once
#include <cstdint>

#include "platform/window.h"

// Scene cycle.
void UpdateStageStartDelay();
// The scene's eleven pictures into slots 5 to 15; an error box for each that fails to load.
void LoadStagePictures(WindowHandle window);
// Balls, cells and effect slots as a scene start leaves them.
void ResetStageRecords();
// Ends a clear or miss overlay that leaving a scene cut short, with its timers.
void EndLeftoverOverlays();

// Steps.
void LoadStage();
// The field: the ten drawing steps from DrawStageBackground to DrawReplayDot, in that order. The how-to
// scene draws its field with it too.
void DrawStageField();
void DrawStageBackground();
void DrawBlocks();
void DrawBalls();
void DrawLauncher();
void DrawStageNumber();
void DrawQueueHud();
void DrawAimPreview();
void DrawBlockBursts();
void DrawBallBursts();
void DrawReplayDot();
void UpdateStageRules();
void UpdatePauseMenu();
void UpdateStageOverlays();
void UpdateScreenShake();
void UpdateStageFades();

// Reads a stage file and an item file into the grid, the balls, the queue and the round state, the
// cells' centres at y = 40 * row + cellTopY. False when the stage cannot be played: a file is missing,
// no target is left or the queue is empty.
bool LoadStageFiles(const char* stageFile, const char* itemFile, float cellTopY);
