// The two option values. The options scene toggles them, and they hold for the rest of the run; each
// value is also the row of the captions picture that shows it.
#pragma once
#include <cstdint>

enum OptionItem : int {
  OPTION_SKIP_CLEARED = 0,    // the advance after a clear
  OPTION_RESET_PROGRESS = 1,  // leaving the options scene
};
constexpr int kOptionItems = 2;

constexpr int32_t kOptionSkipClearedOff = 10;    // play goes on to the next stage
constexpr int32_t kOptionSkipClearedOn = 11;     // ... and past every stage already cleared
constexpr int32_t kOptionResetProgressOff = 12;  // leaving leaves the progress file alone
constexpr int32_t kOptionResetProgressOn = 13;   // leaving sets every progress entry to the reset value

extern int32_t g_OptionValue[kOptionItems];
