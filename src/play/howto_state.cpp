// Definitions of the how-to state; every scalar and table is registered for the headless runner.
#include "play/howto_state.h"

#include "shell/global_registry.h"

// Holds the tutorial's file names and the progress its script, rules and door steps share. The
// loader indexes both name tables with g_StageNo - 1, so their order must match.
const char* const g_HowToStageFiles[kHowToStages] = {
    "text/Chowto/howto1.txt", "text/Chowto/howto2.txt", "text/Chowto/howto3.txt",
    "text/Chowto/howto4.txt", "text/Chowto/howto5.txt",
};
const char* const g_HowToItemFiles[kHowToStages] = {
    "text/Chowto/howtoit1.txt", "text/Chowto/howtoit2.txt", "text/Chowto/howtoit3.txt",
    "text/Chowto/howtoit4.txt", "text/Chowto/howtoit5.txt",
};

PELLOX_RECORDS(HowToCommand[kHowToScriptEntries], g_HowToScript, kHowToCommandFields);
PELLOX_GLOBAL(char[kHowToMessageLines][kHowToLineBytes], g_HowToMessages);
PELLOX_GLOBAL(uint8_t, g_HowToFilesLoaded);
PELLOX_GLOBAL(uint8_t, g_HowToScriptActive);
PELLOX_GLOBAL(int32_t, g_HowToScriptIndex);
// Set to 1 when an entry is done; RunHowToScript uses it up.
PELLOX_GLOBAL(int32_t, g_HowToAdvance);
PELLOX_GLOBAL(int32_t, g_HowToWaitOn);
PELLOX_GLOBAL(int32_t, g_HowToKeyToggle);
PELLOX_GLOBAL(uint8_t[kHowToKeys], g_HowToKeys);
PELLOX_GLOBAL(int32_t, g_HowToMessageState);
PELLOX_GLOBAL(int32_t, g_HowToMessageIndex);
PELLOX_GLOBAL(int32_t, g_HowToLineCount);
// Three lines of 99 bytes, two line breaks and the terminator fit exactly in 300 bytes.
PELLOX_GLOBAL(char[kHowToTextBytes], g_HowToText);
