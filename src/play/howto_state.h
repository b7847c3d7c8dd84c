// The how-to scene's own state: its stage files, the script, the messages and the virtual keys. Every
// other record it plays on is the stage scene's.
#pragma once
#include <cstdint>

#include "shell/global_registry.h"

constexpr int HOWTO_STAGES = 5;
constexpr int HOWTO_SCRIPT_ENTRIES = 200;
constexpr int HOWTO_MESSAGE_LINES = 120;  // 40 blocks of three
constexpr int HOWTO_LINE_BYTES = 100;     // 99 bytes and the terminator
constexpr int HOWTO_TEXT_BYTES = 3 * (HOWTO_LINE_BYTES - 1) + 2 + 1;
constexpr int HOWTO_KEYS = 12;  // indexed by command number

struct HowToCommand {
  int32_t command;
  int32_t argument;
};
inline constexpr GlobalField kHowToCommandFields[] = {PELLOX_FIELD(HowToCommand, command),
                                                      PELLOX_FIELD(HowToCommand, argument)};

extern const char* const g_HowToStageFiles[HOWTO_STAGES];
extern const char* const g_HowToItemFiles[HOWTO_STAGES];

extern HowToCommand g_HowToScript[HOWTO_SCRIPT_ENTRIES];
extern char g_HowToMessages[HOWTO_MESSAGE_LINES][HOWTO_LINE_BYTES];
extern uint8_t g_HowToFilesLoaded;
extern uint8_t g_HowToScriptActive;
extern int32_t g_HowToScriptIndex;
extern int32_t g_HowToAdvance;
extern int32_t g_HowToWaitOn;
extern int32_t g_HowToKeyToggle;
extern uint8_t g_HowToKeys[HOWTO_KEYS];
extern int32_t g_HowToMessageState;  // 0 none, 1 shown and waiting for START, 2 START received
extern int32_t g_HowToMessageIndex;  // first line of the current block
extern int32_t g_HowToLineCount;
extern char g_HowToText[HOWTO_TEXT_BYTES];
