// The how-to script: its file and the message file (both outside input), the interpreter with its
// commands, and the message panel. The message text is drawn by the message command itself.
#include <cstdio>
#include <cstring>

#include "platform/clock.h"
#include "platform/files.h"
#include "play/howto_state.h"
#include "play/howto_steps.h"
#include "play/stage_globals.h"
#include "play/stage_state.h"
#include "shell/frame.h"
#include "shell/global_registry.h"
#include "shell/graphics.h"
#include "shell/scene_codes.h"
#include "shell/shared_pictures.h"
#include "shell/sprite.h"
#include "shell/text_reader.h"

// Plays the tutorial from a script by pressing virtual keys and showing messages. RunHowToScript
// reads both files once, then runs the current entry each frame; the entry stays current until
// something sets g_HowToAdvance, which moves the index on by one. Key commands only write
// g_HowToKeys: the rules step comes earlier in the frame, so it acts on them one frame later.
// Messages work by handshake, with ShowMessage setting state 1, START in the rules setting 2, and
// the next ShowMessage call ending the command.
PELLOX_FILE_GLOBAL(uint32_t, g_HowToWaitStart);
PELLOX_FILE_GLOBAL(int32_t, g_HowToPromptBlink, 255);

namespace {

constexpr const char* kScriptFile = "text/Chowto/howto_s.txt";
constexpr const char* kMessageFile = "text/Chowto/howtomes.txt";
constexpr int32_t kWait = 0;
constexpr int32_t kLastKey = 8;
constexpr int32_t kMessage = 9;
constexpr int32_t kEnd = 10;
constexpr int32_t kNextStage = 11;

// Takes an unsigned char because a signed one would turn bytes from 0x80 up negative and match
// neither range.
bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

bool AnyBallActive() {
  for (const StageObject& ball : g_Balls)
    if (ball.active) return true;
  return false;
}

bool StartsBlockEnd(const char* line) { return line[0] == '/' && line[1] == '/'; }

// Called every frame while it is current: the first call notes the start, and the call more than
// the argument's milliseconds later ends it and clears the flag for the next wait.
void Wait(int32_t argument) {
  if (g_HowToWaitOn == 0) {
    g_HowToWaitStart = g_FrameTime;
    g_HowToWaitOn = 1;
  }
  if (g_FrameTime > g_HowToWaitStart + static_cast<uint32_t>(argument)) {
    g_HowToAdvance = 1;
    g_HowToWaitOn = 0;
  }
}

void ShowMessage() {
  if (AnyBallActive()) return;
  if (g_HowToMessageState == 0) {
    g_HowToMessageIndex = g_HowToMessageIndex < kHowToMessageLines - 3 ? g_HowToMessageIndex + 3 : kHowToMessageLines;
  }
  if (g_HowToMessageState == 0 || g_HowToMessageState == 1) {
    int32_t first = g_HowToMessageIndex;
    // Past the last block there is nothing to show: the command ends without reading past the lines.
    if (first < 0 || first > kHowToMessageLines - 3) {
      g_HowToMessageState = 0;
      g_HowToAdvance = 1;
      return;
    }
    g_HowToLineCount = CountHowToBlockLines(first);
    const char* line0 = g_HowToMessages[first];
    const char* line1 = g_HowToMessages[first + 1];
    const char* line2 = g_HowToMessages[first + 2];
    if (g_HowToLineCount == 1)
      std::snprintf(g_HowToText, sizeof g_HowToText, "%s", line0);
    else if (g_HowToLineCount == 2)
      std::snprintf(g_HowToText, sizeof g_HowToText, "%s\n%s", line0, line1);
    else
      std::snprintf(g_HowToText, sizeof g_HowToText, "%s\n%s\n%s", line0, line1, line2);
    DrawTextAt(g_HowToText, 10, 370, 0xFFFFFFFFu);
    // Green and blue fall together from 255 by 10 a frame, fading the prompt from white to red;
    // after 5 it jumps back to 255, a cycle of 26 frames.
    uint32_t gb = static_cast<uint32_t>(g_HowToPromptBlink & 0xFF);
    DrawTextAt("\npush", 400, 420, 0xFFFF0000u | (gb << 8) | gb);
    g_HowToPromptBlink -= 10;
    if (g_HowToPromptBlink <= 0) g_HowToPromptBlink = 255;
    g_HowToMessageState = 1;
  } else if (g_HowToMessageState == 2) {
    g_HowToAdvance = 1;
    g_HowToMessageState = 0;
  }
}

// Tap (argument 0): pressed for one frame, released on the next. Hold: pressed on every other frame
// until the aim, truncated, is the argument.
void PressKey(int32_t key, int32_t argument) {
  if (argument == 0) {
    if (g_HowToKeyToggle == 0) {
      g_HowToKeys[key] = 1;
      g_HowToKeyToggle = 1;
      // Dating the last shot ahead gets the tap past the rules' debounce: 16 ms later the unsigned
      // difference is -484 wrapped round, far above any of the limits.
      g_LastShotTime = g_FrameTime + 500u;
    } else {
      g_HowToKeys[key] = 0;
      g_HowToKeyToggle = 0;
      g_HowToAdvance = 1;
    }
    return;
  }
  // The aim must land on the argument. Steps of 2 from 270 go from 282 to 284, so an argument of
  // 283 would keep this command current.
  if (static_cast<int32_t>(g_AimAngle) == argument) {
    g_HowToKeys[key] = 0;
    g_HowToKeyToggle = 0;
    g_HowToAdvance = 1;
  } else if (g_HowToKeyToggle == 0) {
    g_HowToKeys[key] = 1;
    g_HowToKeyToggle = 1;
  } else {
    g_HowToKeys[key] = 0;
    g_HowToKeyToggle = 0;
  }
}

void NextStage(int32_t argument) {
  // The stage changes only after the last ball is gone; LoadHowToStage does the loading on the
  // next frame.
  if (AnyBallActive()) return;
  g_StageLoadPending = 1;
  // There are five tutorial stages; a script that goes on plays the last one again.
  if (g_StageNo < kHowToStages) g_StageNo += 1;
  g_HowToAdvance = 1;
  PressKey(kNextStage, argument);
}

}  // namespace

void EndTutorial() {
  g_StageLoadPending = 1;
  g_LeaveStage = 1;
  g_HowToScriptIndex = 0;
  g_HowToMessageIndex = 0;
  // Stops further commands and also makes LoadHowToStage switch the intro on with the reload.
  g_HowToScriptActive = 0;
}

// Walks from the start because a second byte can look like a lead byte, so the end alone cannot
// tell. A lead byte in last place is cut off: 41 82 A0 83 becomes 41 82 A0.
void TrimToWholeCharacters(char* line) {
  size_t length = std::strlen(line);
  size_t i = 0;
  while (i < length) {
    if (IsLeadByte(static_cast<unsigned char>(line[i]))) {
      if (i + 1 >= length) break;
      i += 2;
    } else {
      i += 1;
    }
  }
  line[i] = 0;
}

// Reads up to first + 2, so first may be at most kHowToMessageLines - 3; ShowMessage checks that
// before calling.
int32_t CountHowToBlockLines(int32_t first) {
  if (StartsBlockEnd(g_HowToMessages[first + 1])) return 1;
  if (StartsBlockEnd(g_HowToMessages[first + 2])) return 2;
  return 3;
}

void ReadHowToFiles() {
  // Cleared first, so entries past the end of a short or absent file are waits of 0 ms, which the
  // script runs through to the table's end.
  for (HowToCommand& entry : g_HowToScript) entry = HowToCommand{0, 0};
  if (std::FILE* file = OpenFileForReading(kScriptFile, FileKind::Text, "r")) {
    for (HowToCommand& entry : g_HowToScript) {
      if (!ReadInt(file, &entry.command)) break;
      if (!ReadInt(file, &entry.argument)) break;
    }
    std::fclose(file);
  }
  for (auto& line : g_HowToMessages) line[0] = 0;
  if (std::FILE* file = OpenFileForReading(kMessageFile, FileKind::Text, "r")) {
    for (auto& line : g_HowToMessages) {
      if (!ReadWord(file, line, kHowToLineBytes)) break;
      TrimToWholeCharacters(line);
    }
    std::fclose(file);
  }
}

// The numbers come from a file: only 1 to 8 reach PressKey from here as an index, and an unknown
// one is passed over so that the script cannot stick on it.
void ExecHowToCommand(int32_t command, int32_t argument) {
  g_FrameTime = PlatformTimeMs();
  if (command == kWait)
    Wait(argument);
  else if (command == kMessage)
    ShowMessage();
  else if (command == kEnd)
    EndTutorial();
  else if (command == kNextStage)
    NextStage(argument);
  else if (command >= 1 && command <= kLastKey)
    PressKey(command, argument);
  else
    g_HowToAdvance = 1;  // not a command: nothing to do
}

void RunHowToScript() {
  if (!g_HowToFilesLoaded) {
    ReadHowToFiles();
    g_HowToFilesLoaded = 1;
  }
  // An advance set by HandOverClear also waits here until g_Cleared is 0 again.
  if (g_IntroActive || g_Cleared || g_Failed) return;
  if (g_HowToScriptActive && g_HowToAdvance == 0 && g_HowToScriptIndex >= 0 &&
      g_HowToScriptIndex < kHowToScriptEntries) {
    const HowToCommand& entry = g_HowToScript[g_HowToScriptIndex];
    ExecHowToCommand(entry.command, entry.argument);
  }
  if (g_HowToAdvance == 1) {
    g_HowToAdvance = 0;
    g_HowToScriptIndex += 1;
  }
  if (g_HowToScriptIndex >= kHowToScriptEntries) {
    g_HowToScriptIndex = kHowToScriptEntries;
    g_HowToScriptActive = 0;
    g_FrameNo = SCENE_HOWTO;
  }
}

// Drawn before the script runs, so the message text lands on top. The black is at alpha 150 of
// 255, and the quad colour goes back to opaque white for later sprites.
void DrawHowToMessagePanel() {
  SetNormalBlend();
  SetQuadColour(0x96FFFFFFu);
  DrawSprite(SLOT_BLACK, 230.0f, 410.0f, 220.0f, 50.0f, 0.0f, 0.0f, 1.0f, 1.0f);
  SetQuadColour(0xFFFFFFFFu);
}
