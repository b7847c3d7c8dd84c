// Definitions of the how-to state; every scalar and table is registered for the headless runner.
#include "play/howto_state.h"

#include "shell/global_registry.h"

const char* const g_HowToStageFiles[kHowToStages] = {
    "text/Chowto/howto1.txt", "text/Chowto/howto2.txt", "text/Chowto/howto3.txt",
    "text/Chowto/howto4.txt", "text/Chowto/howto5.txt",
};
const char* const g_HowToItemFiles[kHowToStages] = {
    "text/Chowto/howtoit1.txt", "text/Chowto/howtoit2.txt", "text/Chowto/howtoit3.txt",
    "text/Chowto/howtoit4.txt", "text/Chowto/howtoit5.txt",
};

HowToCommand g_HowToScript[kHowToScriptEntries];
PELLOX_RECORDS(g_HowToScript, kHowToCommandFields);
char g_HowToMessages[kHowToMessageLines][kHowToLineBytes];
PELLOX_GLOBAL(g_HowToMessages);
uint8_t g_HowToFilesLoaded;
PELLOX_GLOBAL(g_HowToFilesLoaded);
uint8_t g_HowToScriptActive;
PELLOX_GLOBAL(g_HowToScriptActive);
int32_t g_HowToScriptIndex;
PELLOX_GLOBAL(g_HowToScriptIndex);
int32_t g_HowToAdvance;
PELLOX_GLOBAL(g_HowToAdvance);
int32_t g_HowToWaitOn;
PELLOX_GLOBAL(g_HowToWaitOn);
uint32_t g_HowToWaitStart;
PELLOX_GLOBAL(g_HowToWaitStart);
int32_t g_HowToKeyToggle;
PELLOX_GLOBAL(g_HowToKeyToggle);
uint8_t g_HowToKeys[kHowToKeys];
PELLOX_GLOBAL(g_HowToKeys);
int32_t g_HowToMessageState;
PELLOX_GLOBAL(g_HowToMessageState);
int32_t g_HowToMessageIndex;
PELLOX_GLOBAL(g_HowToMessageIndex);
int32_t g_HowToLineCount;
PELLOX_GLOBAL(g_HowToLineCount);
char g_HowToText[kHowToTextBytes];
PELLOX_GLOBAL(g_HowToText);
int32_t g_HowToPromptBlink = 255;
PELLOX_GLOBAL(g_HowToPromptBlink);
