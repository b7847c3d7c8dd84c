// Leaving stage select: START plays the chosen stage, SPACE goes back to the menu, each with its music;
// the cleared marks come from the progress file.
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "play/stage_globals.h"
#include "stage_select/stage_select_fixture.h"

namespace {

// One case may set both keys. lastSounds holds only what plays after the frame of the key press,
// because the records are cleared there.
struct ExitCase {
  const char* name;
  bool start, space;
  uint8_t scene;
  std::vector<std::string> lastSounds;
};

class StageSelectExitTest : public StageSelectTest, public ::testing::WithParamInterface<ExitCase> {};

// Counted with the frame of the key press, START leaves on frame 1 + 83 + 1 = 85. SPACE leaves on
// frame 1 + 84 + 1 = 86, since its fade begins one frame after the key.
TEST_P(StageSelectExitTest, FadesOutFor85FramesThenLeaves) {
  const ExitCase& c = GetParam();
  g_Input[0].RIGHT = 0x80;  // to stage 2
  RunFrameAt(20000);
  g_Input[0].RIGHT = 0;
  // Starting from 0 shows that START writes the chosen stage, while the way back to the menu
  // leaves the number alone.
  g_StageNo = 0;
  g_Input[0].START = c.start ? 0x80 : 0;
  g_Input[0].SPACE = c.space ? 0x80 : 0;
  // One second after the slide, so the 300 ms wait before a START is over.
  RunFrameAt(21000);
  g_Input[0].START = g_Input[0].SPACE = 0;
  fake::g_Records.clear();
  int frames = c.start ? 83 : 84;  // SPACE begins the fade-out one frame later
  RunFrames(frames);
  EXPECT_EQ(g_FrameNo, SCENE_STAGE_SELECT_FRAMES);
  RunFrames(1);
  EXPECT_EQ(g_FrameNo, c.scene);
  EXPECT_EQ(g_StageNo, c.scene == SCENE_STAGE ? 2 : 0);
  EXPECT_EQ(fake::Sounds(), c.lastSounds);
}

// With both keys down SPACE decides the scene and the music, while the fade keeps the timing of
// START.
INSTANTIATE_TEST_SUITE_P(
    Exits, StageSelectExitTest,
    ::testing::Values(ExitCase{"start", true, false, SCENE_STAGE, {StoppedAll(), Played(MUSIC_STAGE)}},
                      ExitCase{"space", false, true, SCENE_MENU, {StoppedAll(), Played(MUSIC_MENU)}},
                      ExitCase{"start_and_space", true, true, SCENE_MENU, {StoppedAll(), Played(MUSIC_MENU)}}),
    [](const ::testing::TestParamInfo<ExitCase>& info) { return std::string(info.param.name); });

TEST_F(StageSelectTest, OnlyTheFirstKeyboardsStartIsTakenTheOtherStaysHeld) {
  g_InputDeviceCount = 2;
  // SetUp resets entry 0 only, so the second keyboard's state could be left from another test.
  g_Input[1] = InputState{};
  RunFrameAt(20000);
  fake::g_Records.clear();
  g_Input[0].START = g_Input[1].START = 0x80;
  RunFrameAt(21000);
  EXPECT_EQ(Count(Played(SOUND_DECIDE)), 1);
  EXPECT_EQ(g_Input[0].START, 0);
  EXPECT_EQ(g_Input[1].START, 0x80) << "the scene is already leaving when the second is asked";
}

// The second frame is there to catch music that is started again on every frame.
TEST_F(StageSelectTest, FirstFrameStartsTheStageSelectMusic) {
  RunFrames(2);
  EXPECT_EQ(fake::Sounds(), std::vector<std::string>{Played(MUSIC_STAGE_SELECT)});
}

struct PanelCase {
  int32_t stage;
  int32_t flag;               // the stage's progress entry
  std::vector<float> cellUs;  // u0 of every cell drawn from the stage picture, in order
};

class StageNumberPanelTest : public StageSelectTest, public ::testing::WithParamInterface<PanelCase> {};

// A digit's u0 is the digit divided by 10: stage 7 gives 0.7, and stage 10 gives 0.0 for the
// units, then 0.1 for the tens. Stage 100 has 10 tens, hence 1.0. A flag of 2 draws no cleared
// mark.
TEST_P(StageNumberPanelTest, ShowsDigitsAndTheClearedMarkOnlyForFlag1) {
  const PanelCase& c = GetParam();
  for (int32_t& e : g_SelectCleared) e = 0;
  // The table has entries for stages 1 to 30, so the case of stage 100 must not write one.
  if (c.stage <= 30) g_SelectCleared[c.stage - 1] = c.flag;
  g_SelectStage = c.stage;
  g_SelectPanelAlpha = 255;
  g_SelectPanelFrame = 0;
  g_SelectPanelFrameTime = g_FrameTime = 10000;
  fake::g_Draws.clear();
  DrawStageNumberPanel();
  std::vector<float> us;
  for (const DrawRecord& d : fake::DrawsOf(9)) us.push_back(d.quad[0].u);
  EXPECT_EQ(us, c.cellUs);
}

// Label 0.5, bar 0, then the cleared label 0 and the mirrored bar 1, then units and tens digits.
INSTANTIATE_TEST_SUITE_P(Stages, StageNumberPanelTest,
                         ::testing::Values(PanelCase{7, 1, {0.5f, 0.0f, 0.0f, 1.0f, 0.7f}},
                                           PanelCase{10, 0, {0.5f, 0.0f, 0.0f, 0.1f}},
                                           PanelCase{3, 2, {0.5f, 0.0f, 0.3f}},
                                           PanelCase{100, 0, {0.5f, 0.0f, 0.0f, 1.0f}}));

TEST_F(StageSelectTest, ClearedTableHoldsOnlyWhatTheProgressFileSupplies) {
  namespace fs = std::filesystem;
  // The process id keeps test processes that run at the same time out of each other's folder.
  fs::path dir = fs::path(::testing::TempDir()) / ("select_" + std::to_string(::getpid()));
  fs::create_directories(dir / "text/menu");
  fs::path previous = fs::current_path();
  fs::current_path(dir);
  std::FILE* f = std::fopen("text/menu/clearC.txt", "w");
  ASSERT_NE(f, nullptr);
  std::fputs(" 1 2 1", f);
  std::fclose(f);

  // The file holds no 7, so an entry that the scene start neither clears nor loads would show up
  // below.
  for (int32_t& e : g_SelectCleared) e = 7;
  InitStageSelectScene(nullptr);
  // Goes back before the folder is deleted, or the process would be left in a directory that no
  // longer exists.
  fs::current_path(previous);
  fs::remove_all(dir);

  EXPECT_EQ(g_SelectCleared[0], 1);
  EXPECT_EQ(g_SelectCleared[1], 2);
  EXPECT_EQ(g_SelectCleared[2], 1);
  for (int i = 3; i < 30; ++i) EXPECT_EQ(g_SelectCleared[i], 0) << "entry " << i;
}

}  // namespace
