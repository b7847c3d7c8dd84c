// The steps of the how-to scene's frame and their helpers.
#pragma once
#include <cstdint>

#include "play/stage_rules.h"

void UpdateHowToStartDelay();
void LoadHowToStage();
void UpdateHowToRules();
void DrawHowToMessagePanel();
void DrawHowToDoorOverlays();
void RunHowToScript();
void UpdateHowToFades();

void ExecHowToCommand(int32_t command, int32_t argument);
// Leaves the tutorial (SPACE, or the script's end): the stage is loaded again with its intro under the
// fade-out, and the script starts over at its first entry next time.
void EndTutorial();
// Reads the script and the message file; entries and lines they do not supply are zero and empty.
void ReadHowToFiles();
// Lines in the message block starting at line first: 1 to 3, fewer when a line begins with "//".
int32_t CountHowToBlockLines(int32_t first);
// Cuts a line read from the message file so it ends on a whole Shift-JIS character.
void TrimToWholeCharacters(char* line);

// Walls of the tutorial field and its test of one block face.
extern const WallRects kHowToWalls;
void TestHowToFace(int b, int cell, Face face);
// The clear's hand-over: when the next script entry moves to the next stage, the current one ends.
void HandOverClear();
