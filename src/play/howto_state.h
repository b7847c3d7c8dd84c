// The how-to scene's own state: its stage files, the script, the messages and the virtual keys. Every
// other record it plays on is the stage scene's.
#pragma once
#include <cstdint>

#include "shell/global_registry.h"

constexpr int kHowToStages = 5;
constexpr int kHowToScriptEntries = 200;
constexpr int kHowToMessageLines = 120;  // 40 blocks of three
constexpr int kHowToLineBytes = 100;     // 99 bytes and the terminator
constexpr int kHowToTextBytes = 3 * (kHowToLineBytes - 1) + 2 + 1;
constexpr int kHowToKeys = 12;  // indexed by command number

struct HowToCommand {
  int32_t command;
  int32_t argument;
};
inline constexpr GlobalField kHowToCommandFields[] = {PELLOX_FIELD(HowToCommand, command),
                                                      PELLOX_FIELD(HowToCommand, argument)};

extern const char* const g_HowToStageFiles[kHowToStages];
extern const char* const g_HowToItemFiles[kHowToStages];

extern HowToCommand g_HowToScript[kHowToScriptEntries];
extern char g_HowToMessages[kHowToMessageLines][kHowToLineBytes];
extern uint8_t g_HowToFilesLoaded;
extern uint8_t g_HowToScriptActive;
extern int32_t g_HowToScriptIndex;
extern int32_t g_HowToAdvance;
extern int32_t g_HowToWaitOn;
extern int32_t g_HowToKeyToggle;
extern uint8_t g_HowToKeys[kHowToKeys];
extern int32_t g_HowToMessageState;  // 0 none, 1 shown and waiting for START, 2 START received
extern int32_t g_HowToMessageIndex;  // first line of the current block
extern int32_t g_HowToLineCount;
extern char g_HowToText[kHowToTextBytes];
