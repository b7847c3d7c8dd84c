// The how-to's steps driven on their globals: the stage-play recording stand-in, whose clock the test sets
// (the script reads it again within the frame), and a script and messages the test writes.
#pragma once
#include <string>

#include "play/howto_state.h"
#include "play/howto_steps.h"
#include "play/play_fixture.h"

namespace howto_test {

class HowToTest : public play_test::PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    fake::g_Now = g_FrameTime;
    for (uint8_t& key : g_HowToKeys) key = 0;
    for (HowToCommand& entry : g_HowToScript) entry = HowToCommand{0, 0};
    for (auto& line : g_HowToMessages) line[0] = 0;
    g_HowToText[0] = 0;
    g_HowToFilesLoaded = 1;
    g_HowToScriptActive = 1;
    g_HowToScriptIndex = 0;
    g_HowToAdvance = 0;
    g_HowToWaitOn = 0;
    g_HowToKeyToggle = 0;
    g_HowToMessageState = 0;
    g_HowToMessageIndex = 0;
    g_StageUnplayable = 0;
    g_LastShotTime = g_FrameTime;
    std::filesystem::create_directories("text/Chowto");
  }
  // One frame of the steps that matter here: the rules, then the script.
  static void Frame(uint32_t ms = 10) {
    g_FrameTime += ms;
    fake::g_Now = g_FrameTime;
    UpdateHowToRules();
    RunHowToScript();
  }
  // A stage of the given queue on an empty field at the tutorial's height, loaded.
  void LoadQueue(int length, int perLaunch, int bounces = 5) {
    WriteStage(1, {{0, 5, BLOCK_TARGET}});
    WriteItems(1, length, perLaunch, std::vector<std::pair<int, int>>(static_cast<size_t>(length), {0, bounces}));
    LoadStageFiles("text/Cmap/stage1.txt", "text/Cmap/item1.txt", 20.0f);
  }
};

}  // namespace howto_test
