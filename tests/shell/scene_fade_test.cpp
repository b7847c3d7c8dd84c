// The scene fade's step on a record over the test's own globals: one overlay turning back up against two
// overlays, where the fade-in's end falls, how the fade-out is held at 255, and the sign under the fade-in.
#include "shell/scene_fade.h"

#include <gtest/gtest.h>

#include <vector>

#include "shell/frame.h"
#include "shell/shared_pictures.h"
#include "support/recording_platform.h"

namespace {

int32_t s_InAlpha, s_OutAlpha;
uint8_t s_FadingIn, s_Leaving;
uint32_t s_Stamp;
int s_Underlays;
void CountUnderlay() { ++s_Underlays; }

class SceneFadeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fake::Install();
    s_InAlpha = 255;
    s_OutAlpha = 0;
    s_FadingIn = 1;
    s_Leaving = 0;
    s_Stamp = 0;
    s_Underlays = 0;
    g_FrameTime = 1000;
  }
  void TearDown() override { fake::Uninstall(); }

  // One step; the alphas of the fade overlays it drew, and whether it asked for the switch.
  static std::vector<int> Step(const SceneFade& fade, bool* switched = nullptr) {
    fake::g_Draws.clear();
    bool result = StepSceneFade(fade);
    if (switched) *switched = result;
    std::vector<int> alphas;
    for (const DrawRecord& d : fake::DrawsOf(SLOT_FADE)) alphas.push_back(static_cast<int>(d.quad[0].diffuse >> 24));
    return alphas;
  }
};

constexpr SceneFade kOneOverlay = {.inAlpha = &s_InAlpha,
                                   .fadingIn = &s_FadingIn,
                                   .inEnd = FADE_IN_ENDS_AFTER_DRAW,
                                   .outAlpha = &s_InAlpha,
                                   .leaving = &s_Leaving,
                                   .outStep = 5,
                                   .outCap = FADE_OUT_CAPPED_AFTER_STEP};

constexpr SceneFade kTwoOverlays = {.inAlpha = &s_InAlpha,
                                    .fadingIn = nullptr,
                                    .inEnd = FADE_IN_ENDS_BEFORE_STEP,
                                    .outAlpha = &s_OutAlpha,
                                    .leaving = &s_Leaving,
                                    .outStep = 3,
                                    .outCap = FADE_OUT_CAPPED_AFTER_STEP};

TEST_F(SceneFadeTest, OneOverlayTurnsBackUpWhereTheFadeInStandsAndSwitchesAtFullOpacity) {
  for (int i = 1; i <= 11; ++i) ASSERT_EQ(Step(kOneOverlay), std::vector<int>{255 - 3 * i});
  s_Leaving = 1;
  bool switched = true;
  for (int a = 227; a < 255; a += 5) {
    ASSERT_EQ(Step(kOneOverlay, &switched), std::vector<int>{a});
    ASSERT_FALSE(switched);
  }
  EXPECT_EQ(Step(kOneOverlay, &switched), std::vector<int>{255}) << "held at 255, not 260";
  EXPECT_TRUE(switched);
  EXPECT_EQ(s_FadingIn, 1) << "the fade-in was cut short, not ended";
}

TEST_F(SceneFadeTest, OneOverlayWithoutAFlagFadesInUntilTheSceneLeaves) {
  SceneFade fade = kOneOverlay;
  fade.fadingIn = nullptr;
  for (int i = 1; i <= 3; ++i) ASSERT_EQ(Step(fade), std::vector<int>{255 - 3 * i});
  s_Leaving = 1;
  EXPECT_EQ(Step(fade), std::vector<int>{251}) << "the fade-out turns it back up from where it stands";
}

TEST_F(SceneFadeTest, TwoOverlaysRunTheFadeInOnUnderTheFadeOutAndSwitchOnlyWhileLeaving) {
  s_Leaving = 1;
  for (int i = 1; i < 85; ++i) ASSERT_EQ(Step(kTwoOverlays), (std::vector<int>{255 - 3 * i, 3 * i})) << i;
  bool switched = false;
  EXPECT_EQ(Step(kTwoOverlays, &switched), (std::vector<int>{0, 255}));
  EXPECT_TRUE(switched);

  // Without a flag the fade-in's overlay stays, at 0; a full fade-out switches only while leaving.
  s_Leaving = 0;
  EXPECT_EQ(Step(kTwoOverlays, &switched), std::vector<int>{0});
  EXPECT_FALSE(switched);
}

TEST_F(SceneFadeTest, TheFadeInEndsWhereItsRecordSays) {
  struct Case {
    FadeInEnd end;
    int32_t start;
    std::vector<int> lastDrawn;  // in the frame the flag drops
    int flagDropsInFrame;
  } cases[] = {
      {FADE_IN_ENDS_AFTER_DRAW, 255, {0}, 85}, {FADE_IN_ENDS_BEFORE_DRAW, 255, {0}, 85},
      {FADE_IN_ENDS_BEFORE_STEP, 255, {}, 86},  // 0 is drawn in the 85th, the flag drops in the next
      {FADE_IN_ENDS_BEFORE_DRAW, 0, {0}, 1},    // the menu's turn set it to 0: drawn at 0, not below
      {FADE_IN_ENDS_AFTER_DRAW, 0, {253}, 1},   // drawn at -3 (its low byte) before it ends
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "end " << int{c.end} << " from " << c.start);
    SceneFade fade = kOneOverlay;
    fade.inEnd = c.end;
    s_InAlpha = c.start;
    s_FadingIn = 1;
    std::vector<int> drawn;
    int frame = 0;
    while (s_FadingIn == 1 && frame < 100) {
      drawn = Step(fade);
      ++frame;
    }
    EXPECT_EQ(frame, c.flagDropsInFrame);
    EXPECT_EQ(drawn, c.lastDrawn);
    EXPECT_EQ(s_InAlpha, 0);
    EXPECT_TRUE(Step(fade).empty()) << "nothing once it has ended";
  }
}

TEST_F(SceneFadeTest, TheFadeOutIsHeldAt255AsItsRecordSays) {
  struct Case {
    FadeOutCap cap;
    int32_t from;
    int drawn;
  } cases[] = {
      {FADE_OUT_UNCAPPED, 252, 255},           {FADE_OUT_UNCAPPED, 254, 257 & 0xFF},
      {FADE_OUT_CAPPED_AFTER_STEP, 254, 255},  {FADE_OUT_CAPPED_BEFORE_STEP, 254, 257 & 0xFF},
      {FADE_OUT_CAPPED_BEFORE_STEP, 300, 255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "cap " << int{c.cap} << " from " << c.from);
    SceneFade fade = kTwoOverlays;
    fade.outCap = c.cap;
    s_InAlpha = 0;
    s_OutAlpha = c.from;
    s_Leaving = 1;
    bool switched = false;
    EXPECT_EQ(Step(fade, &switched), (std::vector<int>{0, c.drawn}));
    EXPECT_TRUE(switched);
  }
}

TEST_F(SceneFadeTest, TheUnderlayShowsUntilItsTimeInUnsignedSums) {
  SceneFade fade = kTwoOverlays;
  fade.fadingIn = &s_FadingIn;
  fade.underlay = CountUnderlay;
  fade.underlayStamp = &s_Stamp;
  fade.underlayMs = 2750;
  struct Case {
    uint32_t stamp, now;
    bool drawn;
  } cases[] = {
      {1000, 1000, true},
      {1000, 3749, true},
      {1000, 3750, false},
      {0xFFFFFF00u, 0xFFFFFF00u + 2749u, true},  // the sum wraps with the clock
      {0xFFFFFF00u, 0xFFFFFF10u, false},         // ... so before the clock wraps it is already past
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.stamp << " " << c.now);
    s_InAlpha = 255;
    s_FadingIn = 1;
    s_Stamp = c.stamp;
    g_FrameTime = c.now;
    s_Underlays = 0;
    EXPECT_EQ(Step(fade).size(), 1u);
    EXPECT_EQ(s_Underlays, c.drawn ? 1 : 0);
  }
  s_FadingIn = 0;
  s_Stamp = g_FrameTime = 1000;
  s_Underlays = 0;
  EXPECT_TRUE(Step(fade).empty());
  EXPECT_EQ(s_Underlays, 0) << "nor once the fade-in is over";
}

}  // namespace
