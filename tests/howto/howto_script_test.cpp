// The script interpreter: key taps and holds, waits, messages and their blocks, commands it does not
// know, the next-stage command, and the clear's hand-over to the script.
#include <cstring>
#include <fstream>

#include "howto/howto_fixture.h"
#include "play/door_state.h"

namespace {

using namespace howto_test;
using namespace play_test;

class ScriptTest : public HowToTest {};

TEST_F(ScriptTest, ATapPlacesExactlyOneShotOnTheNextFrame) {
  for (int devices : {1, 2}) {
    SCOPED_TRACE(devices);
    g_InputDeviceCount = devices;
    g_HowToWaitOn = 0;
    LoadQueue(3, 3);
    g_HowToScriptIndex = 0;
    g_HowToScript[0] = {1, 0};
    g_HowToScript[1] = {0, 100000};
    Frame();  // the script presses key 1
    EXPECT_EQ(g_HowToKeys[1], 1);
    EXPECT_EQ(g_PlacedTotal, 0);
    Frame();  // the rules place; the script releases the key and moves on
    EXPECT_EQ(g_PlacedTotal, 1);
    EXPECT_EQ(g_HowToKeys[1], 0);
    EXPECT_EQ(g_HowToScriptIndex, 1);
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(g_PlacedTotal, 1);
    EXPECT_EQ(Count(Played(SOUND_SHOT)), 1);
    g_Records.clear();
  }
}

// Frames until the command is done (the index moves), and how often its key went down meanwhile.
TEST_F(ScriptTest, WaitAndHoldCommands) {
  struct Case {
    int32_t command, argument;
    float aim;
    int frames;  // -1: never within 400 frames
    int presses;
    float aimAfter;
  } cases[] = {
      {0, 0, 270.0f, 2, 0, 270.0f},                                          // a wait of 0 ms still takes two frames
      {0, 100, 270.0f, 12, 0, 270.0f},                                       // more than 100 ms after the first frame
      {5, 250, 270.0f, 20, 10, 250.0f},                                      // pressed every other frame, -2 each
      {7, 290, 270.0f, 20, 10, 290.0f},  {3, 269, 270.0f, 2, 1, 269.8f},     // 269.8 truncates to 269
      {4, 271, 270.5f, 6, 3, 271.1f},    {5, 251, 270.0f, -1, 200, 190.0f},  // odd target with steps of 2: never
      {7, 355, 270.0f, -1, 200, 350.0f},                                     // beyond the range: never
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.command << " " << c.argument);
    LoadQueue(3, 3);
    g_AimAngle = c.aim;
    g_HowToScriptIndex = 0;
    g_HowToScript[0] = {c.command, c.argument};
    int frames = 0, presses = 0;
    bool down = false;
    while (g_HowToScriptIndex == 0 && frames < 400) {
      Frame();
      ++frames;
      bool now = g_HowToKeys[c.command] != 0;
      presses += now && !down;
      down = now;
    }
    EXPECT_EQ(g_HowToScriptIndex == 0 ? -1 : frames, c.frames);
    EXPECT_EQ(presses, c.presses);
    EXPECT_FLOAT_EQ(g_AimAngle, c.aimAfter);
    g_HowToKeys[c.command] = 0;
    g_HowToKeyToggle = 0;
    g_HowToWaitOn = 0;
  }
}

TEST_F(ScriptTest, UnknownCommandsDoNothingAndFinish) {
  for (int32_t command : {-1, 12, 99, INT32_MIN, INT32_MAX}) {
    SCOPED_TRACE(command);
    g_HowToScriptIndex = 0;
    g_HowToScript[0] = {command, 5};
    Frame();
    EXPECT_EQ(g_HowToScriptIndex, 1);
    for (uint8_t key : g_HowToKeys) EXPECT_EQ(key, 0);
  }
}

TEST_F(ScriptTest, NextStageWaitsForTheBallsAndStopsAtTheLastStage) {
  g_HowToScript[0] = {11, 0};
  g_StageNo = 4;
  g_Balls[3].active = 1;
  Frame();
  EXPECT_EQ(g_HowToScriptIndex, 0);
  EXPECT_EQ(g_StageNo, 4);
  g_Balls[3].active = 0;
  Frame();
  EXPECT_EQ(g_StageNo, 5);
  EXPECT_EQ(g_StageLoadPending, 1);
  EXPECT_EQ(g_HowToScriptIndex, 1);
  EXPECT_EQ(g_HowToKeyToggle, 1);  // the tap phase of key 11 stays for the next key command

  g_HowToScriptIndex = 0;
  Frame();
  EXPECT_EQ(g_StageNo, 5);
  EXPECT_EQ(g_HowToScriptIndex, 1);
}

class MessageTest : public HowToTest {
 protected:
  static void WriteMessages(const std::string& text) {
    std::ofstream("text/Chowto/howtomes.txt", std::ios::binary) << text;
    ReadHowToFiles();
  }
  // Runs the message command at entry 0 until it shows, then acknowledges it with START.
  static std::string ShowAndAcknowledge() {
    g_HowToScriptIndex = 0;
    g_HowToScript[0] = {9, 0};
    Frame();
    std::string shown = g_HowToMessageState == 1 ? g_HowToText : "(nothing)";
    g_Input[0].START = 0x80;
    Frame();
    EXPECT_EQ(g_Input[0].START, 0);
    return shown;
  }
};

TEST_F(MessageTest, BlocksEndAtALineStartingWithTwoSlashes) {
  WriteMessages(
      "never shown //\n"
      "one // x\n"
      "two second //\n"
      "three\tlines\nhere\n"
      "//lead x //y\n");
  EXPECT_EQ(ShowAndAcknowledge(), "one");
  EXPECT_EQ(g_HowToMessageIndex, 3);
  EXPECT_EQ(g_HowToLineCount, 1);
  EXPECT_EQ(ShowAndAcknowledge(), "two\nsecond");
  EXPECT_EQ(ShowAndAcknowledge(), "three\nlines\nhere");
  EXPECT_EQ(ShowAndAcknowledge(), "//lead\nx");
  EXPECT_EQ(ShowAndAcknowledge(), "\n\n");  // past the file: empty lines, still shown
  EXPECT_EQ(g_HowToMessageIndex, 15);
}

TEST_F(MessageTest, AMessageWaitsForTheBallsAndForStart) {
  WriteMessages("a b c d // //");
  g_HowToScript[0] = {9, 0};
  g_Balls[7].active = 1;
  Frame();
  EXPECT_EQ(g_HowToMessageState, 0);
  EXPECT_EQ(g_HowToMessageIndex, 0);
  g_Balls[7].active = 0;
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_EQ(g_HowToMessageState, 1);
  EXPECT_EQ(g_HowToMessageIndex, 3);
  EXPECT_EQ(g_HowToScriptIndex, 0);
  EXPECT_STREQ(g_HowToText, "d");
  g_Input[0].START = 0x80;
  Frame();
  EXPECT_EQ(g_HowToScriptIndex, 1);
  EXPECT_EQ(g_HowToMessageState, 0);
}

TEST_F(MessageTest, LongLinesAreCutOnWholeCharactersAndBadBytesStayInTheirLine) {
  std::string a = "\x82\xA0";  // one two-byte character
  std::string longLine = "ab";
  for (int i = 0; i < 60; ++i) longLine += a;
  WriteMessages("0 0 0 " + longLine + " tail\x82 \xFF\xFE" + a + " x");
  EXPECT_EQ(std::strlen(g_HowToMessages[3]), 98u);  // 99 bytes would split a character
  EXPECT_EQ(std::string(g_HowToMessages[3]), longLine.substr(0, 98));
  EXPECT_STREQ(g_HowToMessages[4], "tail");  // a lead byte at the end has no character to finish
  EXPECT_EQ(std::string(g_HowToMessages[5]), "\xFF\xFE" + a);
  EXPECT_STREQ(g_HowToMessages[6], "x");
  EXPECT_EQ(ShowAndAcknowledge(), longLine.substr(0, 98) + "\ntail\n\xFF\xFE" + a);
}

TEST_F(MessageTest, AMessagePastTheLastBlockShowsNothing) {
  WriteMessages("");
  std::strcpy(g_HowToMessages[117], "last");
  g_HowToMessageIndex = 114;
  EXPECT_EQ(ShowAndAcknowledge(), "last\n\n");
  EXPECT_EQ(g_HowToMessageIndex, 117);
  g_HowToScriptIndex = 0;
  Frame();
  EXPECT_EQ(g_HowToScriptIndex, 1);
  EXPECT_EQ(g_HowToMessageState, 0);
  EXPECT_LE(g_HowToMessageIndex, kHowToMessageLines);
}

// The clear of a tutorial stage: at 2500 ms the same stage is loaded again, and the script moves on
// only when its next entry is the next-stage command.
TEST_F(ScriptTest, ClearHandsOverToTheScript) {
  struct Case {
    int32_t index, nextCommand;
    bool handsOver;
  } cases[] = {{5, 11, true}, {5, 9, false}, {0, 11, true}, {198, 11, true}, {199, 11, false}, {200, 11, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    for (HowToCommand& entry : g_HowToScript) entry = {c.nextCommand == 11 ? 11 : 0, 0};
    if (c.index + 1 < kHowToScriptEntries) g_HowToScript[c.index + 1] = {c.nextCommand, 0};
    g_HowToScriptIndex = c.index;
    g_HowToScriptActive = 0;
    g_HowToMessageState = 1;
    g_HowToAdvance = 0;
    g_StageNo = 2;
    g_StageLoadPending = 0;
    g_Cleared = 0;
    g_ClearSaved = 0;
    EmptyField();  // no target: cleared
    g_TargetSeenTime = g_FrameTime;
    int frames = 0;
    while (g_StageLoadPending == 0 && frames < 400) {
      g_FrameTime += 10;
      DrawHowToDoorOverlays();
      ++frames;
    }
    EXPECT_EQ(frames, 251);  // the first frame more than 2500 ms after the target was last seen
    EXPECT_EQ(g_StageNo, 2);
    EXPECT_EQ(g_ClearSaved, 1);
    EXPECT_EQ(g_HowToAdvance, c.handsOver ? 1 : 0);
    EXPECT_EQ(g_HowToScriptActive, c.handsOver ? 1 : 0);
    EXPECT_EQ(g_HowToMessageState, c.handsOver ? 0 : 1);
    EXPECT_EQ(g_HowToScriptIndex, c.index);
  }
  EXPECT_FALSE(std::filesystem::exists("text/menu/clearC.txt"));  // a tutorial clear saves nothing
}

}  // namespace
