// Modal message boxes: the start-up question and the error box.
#pragma once
#include "platform/window.h"

enum : int { ANSWER_NONE = 0, ANSWER_YES = 6, ANSWER_NO = 7 };

// Yes/No question; returns ANSWER_YES, ANSWER_NO or ANSWER_NONE when no answer could be had.
int PlatformAskYesNo(WindowHandle owner, const char* sjisText, const char* sjisCaption);
// OK box; returns when the player confirms.
void PlatformShowErrorBox(WindowHandle owner, const char* sjisText, const char* sjisCaption);
