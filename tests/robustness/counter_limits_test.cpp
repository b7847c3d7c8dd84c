// Every counter, alpha and step the game moves frame by frame, set to its limit in the scene that moves it:
// the game's 32-bit arithmetic wraps round, two's complement, and the scene plays on with the wrapped value
// (a fade that then takes for ever, a pulse that turns at once). In the sanitizer build nothing of it may
// be reported.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "play/howto_state.h"
#include "play/stage_state.h"
#include "scenes/menu.h"
#include "shell/frame.h"
#include "shell/scene_codes.h"
#include "support/headless_game.h"

namespace {

constexpr int kStays = -1;

struct LimitCase {
  const char* name;
  uint8_t scene;                    // the start code
  std::vector<std::string> sets;    // "g_Name=VALUE", set once the scene is ready
  int frames;                       // run after the settings
  std::vector<std::string> expect;  // "g_Name=VALUE" after those frames
  int next = kStays;                // the scene it goes on to at once (start code)
  bool (*ready)() = nullptr;        // waited for, a frame at a time, before the settings
  bool pressUp = false;             // UP pressed for a frame after the settings
};

constexpr int kReadyFrames = 600;
const char* const kMax = "2147483647";
const char* const kMin = "-2147483648";
std::string Is(const std::string& name, const std::string& value) { return name + "=" + value; }

bool MenuFadedIn() { return g_MenuFadingIn == 0; }

const std::vector<LimitCase>& Cases() {
  static const std::vector<LimitCase> cases = {
      // The shell: the presents every frame, the frames of the second the title counts (windowed).
      {"PresentCount", SCENE_TITLE, {Is("g_PresentCount", kMax)}, 2, {Is("g_PresentCount", "-2147483647")}},
      {"FpsFrames", SCENE_TITLE, {Is("g_FpsFrames", kMax)}, 1, {Is("g_FpsFrames", kMin)}},

      // Each scene's own count of its frames.
      {"TitleSceneFrame", SCENE_TITLE, {Is("g_SceneFrame", kMax)}, 2, {Is("g_SceneFrame", "-2147483647")}},
      {"MenuSceneFrame", SCENE_MENU, {Is("g_SceneFrame", kMax)}, 2, {Is("g_SceneFrame", "-2147483647")}},
      {"StageSelectSceneFrame", SCENE_STAGE_SELECT, {Is("g_SceneFrame", kMax)}, 2, {Is("g_SceneFrame", "-2147483647")}},
      {"StageSceneFrame", SCENE_STAGE, {Is("g_SceneFrame", kMax)}, 2, {Is("g_SceneFrame", "-2147483647")}},
      {"HowToSceneFrame", SCENE_HOWTO, {Is("g_SceneFrame", kMax)}, 2, {Is("g_SceneFrame", "-2147483647")}},
      {"EndingSceneFrame", SCENE_ENDING, {Is("g_SceneFrame", kMax)}, 2, {Is("g_SceneFrame", "-2147483647")}},

      // The fades, 3 a frame: past the limit they start over from the other end. A scene with one overlay
      // for both fades then stands faded out, and leaves as its fade-out would (the menu to its cursor's
      // choice, the stage select).
      {"TitleFadeIn",
       SCENE_TITLE,
       {Is("g_TitleFadeAlpha", kMin)},
       1,
       {Is("g_TitleFadeAlpha", "2147483645")},
       SCENE_MENU},
      {"MenuFadeIn",
       SCENE_MENU,
       {Is("g_MenuFadeAlpha", kMin)},
       1,
       {Is("g_MenuFadeAlpha", "2147483645")},
       SCENE_STAGE_SELECT},
      {"OptionsFadeIn",
       SCENE_OPTIONS,
       {Is("g_OptionFadeAlpha", kMin)},
       1,
       {Is("g_OptionFadeAlpha", "2147483645")},
       SCENE_MENU},
      {"EndingFadeIn",
       SCENE_ENDING,
       {Is("g_EndingFadeAlpha", kMin)},
       1,
       {Is("g_EndingFadeAlpha", "2147483645")},
       SCENE_TITLE},
      {"StageSelectFadeOut",
       SCENE_STAGE_SELECT,
       {Is("g_SelectLeaving", "1"), Is("g_SelectFadeOutAlpha", kMax)},
       1,
       {Is("g_SelectFadeOutAlpha", "-2147483646")}},

      // The hint's pulse (title, menu, stage select, options), 2 a frame: over the top it comes back at the
      // bottom and turns, and from there it wraps over the top again and turns back.
      {"HintPulseAlpha",
       SCENE_MENU,
       {Is("g_HintPulseAlpha", kMax), Is("g_HintPulseStep", "2")},
       1,
       {Is("g_HintPulseAlpha", "-2147483647"), Is("g_HintPulseStep", "-2")}},
      {"HintPulseAlphaTurnsBack",
       SCENE_MENU,
       {Is("g_HintPulseAlpha", kMax), Is("g_HintPulseStep", "2")},
       2,
       {Is("g_HintPulseAlpha", kMax), Is("g_HintPulseStep", "2")}},
      // The lowest step is its own negation: the alpha swings by half the circle and back.
      {"HintPulseStep",
       SCENE_MENU,
       {Is("g_HintPulseAlpha", "100"), Is("g_HintPulseStep", kMin)},
       1,
       {Is("g_HintPulseAlpha", "-2147483548"), Is("g_HintPulseStep", kMin)}},
      {"HintPulseStepSwingsBack",
       SCENE_MENU,
       {Is("g_HintPulseAlpha", "100"), Is("g_HintPulseStep", kMin)},
       2,
       {Is("g_HintPulseAlpha", "100"), Is("g_HintPulseStep", kMin)}},

      // The menu: its rings' pulse, the noise frame, a turn and the slot it hides, the cursor's row, a
      // ball's column.
      {"MenuRingPulse",
       SCENE_MENU,
       {Is("g_MenuRingPulse", kMax), Is("g_MenuRingPulseStep", "4")},
       1,
       {Is("g_MenuRingPulse", "-2147483645"), Is("g_MenuRingPulseStep", "-4")}},
      {"MenuRingPulseStep",
       SCENE_MENU,
       {Is("g_MenuRingPulse", "100"), Is("g_MenuRingPulseStep", kMin)},
       2,
       {Is("g_MenuRingPulse", "100"), Is("g_MenuRingPulseStep", kMin)}},
      {"MenuNoiseFrame", SCENE_MENU, {Is("g_MenuNoiseFrame", kMax)}, 2, {Is("g_MenuNoiseFrame", "-2147483647")}},
      {"MenuTurnFrames",
       SCENE_MENU,
       {Is("g_MenuTurning", "1"), Is("g_MenuTurnFrames", kMax)},
       2,
       {Is("g_MenuTurnFrames", "-2147483647"), Is("g_MenuTurning", "1")},
       kStays,
       MenuFadedIn},
      // UP turns to the slot after the hidden one: past the limit, slot 0 of the four.
      {"MenuHiddenSlot",
       SCENE_MENU,
       {Is("g_MenuHiddenSlot", kMax)},
       40,
       {Is("g_MenuHiddenSlot", "0"), Is("g_MenuTurning", "0")},
       kStays,
       MenuFadedIn,
       true},
      {"MenuCursorRow", SCENE_MENU, {Is("g_MenuCursor", kMax)}, 2, {Is("g_MenuCursor", kMax)}},
      {"MenuBallColumn",
       SCENE_MENU,
       {Is("g_MenuOrbitBalls[0].column", kMax), Is("g_MenuRingBalls[0].column", kMax)},
       2,
       {Is("g_MenuOrbitBalls[0].column", kMax)}},

      // Stage select: the chevrons' alpha, 5 a frame down; the number panel's animation frame.
      {"StageSelectArrowAlpha",
       SCENE_STAGE_SELECT,
       {Is("g_SelectArrowAlpha[0]", kMin)},
       1,
       {Is("g_SelectArrowAlpha[0]", "2147483643")}},
      {"StageSelectPanelFrame",
       SCENE_STAGE_SELECT,
       {Is("g_SelectPanelFrame", kMax), Is("g_SelectPanelFrameTime", "0")},
       1,
       {Is("g_SelectPanelFrame", kMin)},
       kStays,
       [] { return g_FrameTime > 100u; }},

      // Options: the chevrons' alpha, the noise frame, a flip's count, the cursor ring's move count.
      {"OptionsArrowAlpha",
       SCENE_OPTIONS,
       {Is("g_OptionArrowAlpha[0]", kMin)},
       1,
       {Is("g_OptionArrowAlpha[0]", "2147483643")}},
      {"OptionsNoiseFrame",
       SCENE_OPTIONS,
       {Is("g_OptionNoiseFrame", kMax)},
       2,
       {Is("g_OptionNoiseFrame", "-2147483647")}},
      {"OptionsFlipCount",
       SCENE_OPTIONS,
       {Is("g_OptionFlipping", "1"), Is("g_OptionFlipCount", kMax)},
       2,
       {Is("g_OptionFlipCount", "-2147483647"), Is("g_OptionFlipping", "1")}},
      {"OptionsCursorMoveCount",
       SCENE_OPTIONS,
       {Is("g_OptionCursorMoveCount", kMin)},
       2,
       {Is("g_OptionCursorMoveCount", "2147483646")}},

      // The staff roll's alpha, 3 a frame up while a line fades in.
      {"StaffAlpha",
       SCENE_ENDING,
       {Is("g_StaffPhase", "0"), Is("g_StaffAlpha", kMax)},
       1,
       {Is("g_StaffAlpha", "-2147483646"), Is("g_StaffPhase", "0")}},

      // Stage play: a block's burst, 15 a frame down.
      {"BlockBurstAlpha",
       SCENE_STAGE,
       {Is("g_Cells[0].active", "1"), Is("g_FxAlpha[0]", kMin)},
       1,
       {Is("g_FxAlpha[0]", "2147483633"), Is("g_Cells[0].active", "1")},
       kStays,
       [] { return g_StageRunning == 1; }},

      // The pause menu's items fade in 10 at a step (one each 20 ms).
      {"PauseItemAlpha",
       SCENE_STAGE,
       {Is("g_Paused", "1"), Is("g_PausePhase", "2"), Is("g_PauseStepTime", "0"), Is("g_PauseItemAlpha[0]", kMax)},
       1,
       {Is("g_PauseItemAlpha[0]", "-2147483639"), Is("g_PausePhase", "2")},
       kStays,
       [] { return g_StageRunning == 1; }},

      // The logo's alpha turns at the top: the lowest step, its own negation, takes it below 0 at once, and
      // the movie follows.
      {"LogoAlphaStep",
       SCENE_LOGO,
       {Is("g_LogoAlpha", "255"), Is("g_LogoAlphaStep", kMin)},
       1,
       {Is("g_LogoAlpha", "-2147483393"), Is("g_LogoAlphaStep", kMin)},
       SCENE_MOVIE},

      // The how-to's "push" prompt, 10 a frame down while a message waits.
      {"HowToPromptBlink",
       SCENE_HOWTO,
       {Is("g_HowToPromptBlink", kMin)},
       1,
       {Is("g_HowToPromptBlink", "2147483638"), Is("g_HowToMessageState", "1")},
       kStays,
       [] { return g_HowToMessageState == 1; }},
  };
  return cases;
}

class CounterLimitTest : public ::testing::TestWithParam<size_t> {
 protected:
  TempGameDir dir;
  HeadlessGame game;
};

void Apply(HeadlessGame& game, const std::string& setting) {
  size_t eq = setting.find('=');
  game.Set(setting.substr(0, eq), setting.substr(eq + 1));
}

TEST_P(CounterLimitTest, WrapsAndTheScenePlaysOn) {
  const LimitCase& c = Cases()[GetParam()];
  ASSERT_TRUE(game.Start());
  g_FrameNo = c.scene;
  auto ready = [&] { return g_FrameNo == c.scene + 1 && (!c.ready || c.ready()); };
  game.RunUntil(ready, kReadyFrames);
  ASSERT_TRUE(ready()) << "the scene did not get ready in " << kReadyFrames << " frames";

  for (const std::string& setting : c.sets) Apply(game, setting);
  if (c.pressUp) {
    game.KeyAt(game.NextFrame(), HeadlessKey::Up, true);
    game.KeyAt(game.NextFrame() + 1, HeadlessKey::Up, false);
  }
  ASSERT_EQ(game.RunFrames(c.frames), c.frames);

  for (const std::string& expected : c.expect) {
    const std::string name = expected.substr(0, expected.find('='));
    EXPECT_EQ(Is(name, game.Get(name)), expected);
  }
  // It plays on, and goes on doing so.
  EXPECT_EQ(game.RunFrames(30), 30);
  EXPECT_EQ(g_FrameNo, (c.next == kStays ? c.scene : c.next) + 1);
  EXPECT_TRUE(game.ErrorBoxes().empty());
}

INSTANTIATE_TEST_SUITE_P(Counters, CounterLimitTest, ::testing::Range(size_t{0}, Cases().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) { return Cases()[info.param].name; });

// The frame rate in the windowed title counts on past the limit: the next second's title shows the count,
// wrapped.
TEST(CounterLimitTitle, FrameRateTitleShowsTheWrappedCount) {
  TempGameDir dir;
  HeadlessGame game;
  ASSERT_TRUE(game.Start());
  g_FrameNo = SCENE_TITLE;
  ASSERT_EQ(game.RunFrames(1), 1);
  const size_t titles = game.Titles().size();
  game.Set("g_FpsFrames", kMax);
  game.RunUntil([&] { return game.Titles().size() > titles; }, 500);
  ASSERT_GT(game.Titles().size(), titles);
  // "NAME _ COUNTFPS": the frames of that second counted on from the lowest value.
  const std::string title = game.Titles().back();
  const size_t at = title.find(" _ ");
  ASSERT_NE(at, std::string::npos) << title;
  ASSERT_TRUE(title.ends_with("FPS")) << title;
  const long long count = std::stoll(title.substr(at + 3, title.size() - at - 6));
  EXPECT_GE(count, INT32_MIN) << title;
  EXPECT_LT(count, INT32_MIN + 200) << title;
}

}  // namespace
