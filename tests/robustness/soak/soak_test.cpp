// The soak: the whole game from its logo, played for a long time with seeded random key presses that wander
// through every scene. It must never crash, end or trip a sanitizer, and once every scene has been visited
// its memory must stop growing. Several seeds share the frames; scripts/soak.sh runs them side by side.
#include <gtest/gtest.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "platform/headless/headless.h"
#include "platform/soft/soft_device.h"
#include "scenes/menu.h"
#include "scenes/stage_select.h"
#include "shell/frame.h"
#include "support/headless_game.h"

#if defined(__SANITIZE_ADDRESS__)
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer build draws several times slower: fewer seeds and frames, seeds that see every scene early,
// to look for memory errors rather than for growth.
constexpr int kSeeds[] = {4, 6, 10, 13, 14, 15};
constexpr int kFramesPerSeed = 8000;
#else
constexpr int kSeeds[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
constexpr int kFramesPerSeed = 31250;  // 500,000 frames in all
#endif
// The scenes by their running codes: logo, movie, title, menu, stage select, stage, how-to, options, ending.
const std::set<int> kEveryScene = {SCENE_LOGO_FRAMES,  SCENE_MOVIE_FRAMES,        SCENE_TITLE_FRAMES,
                                   SCENE_MENU_FRAMES,  SCENE_STAGE_SELECT_FRAMES, SCENE_STAGE_FRAMES,
                                   SCENE_HOWTO_FRAMES, SCENE_OPTIONS_FRAMES,      SCENE_ENDING_FRAMES};
// What memory may gain after the first round of every scene: allocator slack, nothing that adds up.
constexpr long kResidentGrowthLimitKb = 4096;
constexpr long kHeapGrowthLimitKb = 512;

long ResidentKb() {
  long pages = 0, resident = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// xorshift32: the same presses for the same seed everywhere.
struct Random {
  uint32_t state;
  uint32_t Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  }
  bool OneIn(uint32_t n) { return Next() % n == 0; }
};

// Taps keys at random, each held for a few frames (the aim keys sometimes longer), and now and then heads
// for a scene: in the menu it turns to a choice and takes it (the first time to one not yet visited),
// in stage select it plays a stage. It never presses Esc, and never START on the menu's quit: in the menu
// Return is only tapped while the cursor rests on another choice and UP and DOWN are up, so the choice
// cannot turn to quit in the same frame.
class RandomPlayer {
 public:
  explicit RandomPlayer(uint32_t seed) : random_{seed * 2654435761u + 1} {}

  void NextFrame(HeadlessGame& game, const std::set<int>& seen) {
    const bool inMenu = g_FrameNo == SCENE_MENU || g_FrameNo == SCENE_MENU_FRAMES;
    for (int key = 0; key < kKeyCount; ++key)
      if (held_[key] > 0 && (--held_[key] == 0 || (inMenu && key == kReturn))) Set(game, key, 0);

    if (g_FrameNo == SCENE_MENU) {
      // A new visit to the menu: where to go from it.
      constexpr int kScenes[3] = {SCENE_STAGE_SELECT_FRAMES, SCENE_HOWTO_FRAMES, SCENE_OPTIONS_FRAMES};
      target_ = static_cast<int>(random_.Next() % 3);
      for (int choice = 2; choice >= 0; --choice)
        if (!seen.count(kScenes[choice])) target_ = choice;
    }
    if (random_.OneIn(6)) {
      if (g_FrameNo == SCENE_MENU_FRAMES && !g_MenuFadingIn && !g_MenuDeciding && !g_MenuTurning && !held_[kUp] &&
          !held_[kDown])
        Tap(game, g_MenuCursor == target_ ? kReturn : kUp);
      else if (g_FrameNo == SCENE_STAGE_SELECT_FRAMES && !g_SelectLeaving && !held_[kLeft] && !held_[kRight] &&
               !held_[kUp] && !held_[kDown])
        Tap(game, seen.count(SCENE_STAGE_FRAMES) && random_.OneIn(4) ? kSpace : kReturn);
    }

    if (!random_.OneIn(8)) return;
    int key = static_cast<int>(random_.Next() % kKeyCount);
    // Two draws from the generator: in sequence, so every build takes them in the same order.
    const bool longHold = key <= kRight && random_.OneIn(3);
    int frames = 1 + static_cast<int>(random_.Next() % (longHold ? 60 : 8));
    if (held_[key] > 0) return;
    // In the menu START and a turn never come in the same frame.
    if (inMenu && key == kReturn && (g_MenuCursor == 3 || g_MenuTurning || held_[kUp] || held_[kDown])) return;
    if (inMenu && (key == kUp || key == kDown) && held_[kReturn]) return;
    // A stage taken in stage select stays taken: SPACE during its fade-out would still go back to the menu.
    if (g_FrameNo == SCENE_STAGE_SELECT_FRAMES && g_SelectLeaving && key == kSpace) return;
    Set(game, key, frames);
  }

 private:
  static constexpr HeadlessKey kKeys[] = {HeadlessKey::Left,   HeadlessKey::Right, HeadlessKey::Up, HeadlessKey::Down,
                                          HeadlessKey::Return, HeadlessKey::Space, HeadlessKey::Z,  HeadlessKey::X,
                                          HeadlessKey::C,      HeadlessKey::S};
  static constexpr int kKeyCount = sizeof kKeys / sizeof kKeys[0];
  static constexpr int kLeft = 0, kRight = 1, kUp = 2, kDown = 3, kReturn = 4, kSpace = 5;

  void Tap(HeadlessGame& game, int key) {
    if (held_[key] == 0) Set(game, key, 1);
  }
  // Holds the key for that many frames; 0 releases it.
  void Set(HeadlessGame& game, int key, int frames) {
    held_[key] = frames;
    if (frames > 0)
      game.Press(kKeys[key]);
    else
      game.Release(kKeys[key]);
  }

  Random random_;
  int held_[kKeyCount] = {};
  int target_ = 0;  // the menu choice it heads for
};

// Live heap bytes: what the game holds allocated, without the allocator's slack.
size_t LiveHeapBytes() {
#if defined(__SANITIZE_ADDRESS__)
  return __sanitizer_get_current_allocated_bytes();
#else
  struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;
#endif
}

class SoakTest : public ::testing::TestWithParam<int> {};

TEST_P(SoakTest, RandomKeysThroughEverySceneWithoutGrowing) {
  const int seed = GetParam();
  TempGameDir dir;
  SoftDeviceSetThreads(1);  // the seeds run side by side: one drawing thread each
  HeadlessGame game;
  game.Options().calendarSeconds = seed;
  ASSERT_TRUE(game.Start());
  RandomPlayer player(static_cast<uint32_t>(seed));
  Random chance{static_cast<uint32_t>(seed) * 40503u + 7};

  // Resident memory from the end of the first round of every scene on. The live heap is taken as each scene
  // starts: it holds that scene's pictures and sounds, and in the slots it leaves alone those of the scene
  // before. So per scene and the scene it came from, its highest value in the second half of the run against
  // the first.
  std::set<int> seen;
  int cycleFrame = -1;
  long residentAtCycleKb = 0, residentPeakKb = 0;
  std::map<std::pair<int, int>, std::pair<long, long>> heapAtStartKb;  // (from, scene) -> highest in each half
  int lastScene = -1;
  for (int frame = 0; frame < kFramesPerSeed; ++frame) {
    player.NextFrame(game, seen);
    const int before = g_FrameNo;
    ASSERT_EQ(game.RunFrames(1), 1) << "the game ended at frame " << frame;
    seen.insert(g_FrameNo);
    const bool sceneStarted = before % SCENE_CODE_STEP == 0 && g_FrameNo == before + 1;
    const int cameFrom = lastScene;
    if (g_FrameNo % SCENE_CODE_STEP != 0) lastScene = g_FrameNo;
    // The ending follows the last of thirty clears, which random keys do not play: stage select goes there
    // instead the first time it runs, and now and then after.
    if (g_FrameNo == SCENE_STAGE_SELECT_FRAMES && !g_SelectLeaving &&
        (!seen.count(SCENE_ENDING_FRAMES) || chance.OneIn(6000)))
      g_FrameNo = SCENE_ENDING;
    // The headless backend logs every sound and texture; that log is the harness's, not the game's.
    if (frame % 500 == 0) HeadlessClearRecords();
    if (cycleFrame < 0 && std::all_of(kEveryScene.begin(), kEveryScene.end(), [&](int s) { return seen.count(s); })) {
      cycleFrame = frame;
      residentAtCycleKb = residentPeakKb = ResidentKb();
    }
    if (cycleFrame < 0) continue;
    if (frame % 500 == 0) residentPeakKb = std::max(residentPeakKb, ResidentKb());
    if (sceneStarted) {
      auto [it, added] = heapAtStartKb.try_emplace(std::pair{cameFrom, g_FrameNo}, -1, -1);
      long& heap = frame < (cycleFrame + kFramesPerSeed) / 2 ? it->second.first : it->second.second;
      heap = std::max(heap, static_cast<long>(LiveHeapBytes() / 1024));
    }
  }
  residentPeakKb = std::max(residentPeakKb, ResidentKb());
  // The scene started in both halves whose heap grew the most.
  int grownScene = -1, grownFrom = -1;
  long heapGrowthKb = 0, heapKb = 0;
  for (const auto& [scenes, heap] : heapAtStartKb)
    if (heap.first >= 0 && heap.second >= 0 && (grownScene < 0 || heap.second - heap.first > heapGrowthKb)) {
      grownFrom = scenes.first;
      grownScene = scenes.second;
      heapGrowthKb = heap.second - heap.first;
      heapKb = heap.first;
    }
  char heapFigure[96] = "no scene started in both halves";
  if (grownScene >= 0)
    std::snprintf(heapFigure, sizeof heapFigure, "grew by %ld KB at most (scene %d from %d, %ld KB)", heapGrowthKb,
                  grownScene, grownFrom, heapKb);
  std::printf(
      "soak seed %d: %d frames, every scene by frame %d; resident %ld KB then, %ld KB at most after; live heap at "
      "scene starts %s\n",
      seed, kFramesPerSeed, cycleFrame, residentAtCycleKb, residentPeakKb, heapFigure);
  std::string scenes;
  for (int scene : seen) scenes += " " + std::to_string(scene);
  ASSERT_GE(cycleFrame, 0) << "not every scene was visited; seen:" << scenes;
#if !defined(__SANITIZE_ADDRESS__)
  // The sanitizer's allocator holds freed memory back a while: only the plain build measures.
  EXPECT_LT(residentPeakKb - residentAtCycleKb, kResidentGrowthLimitKb);
  ASSERT_GE(grownScene, 0) << "no scene started both in the first and in the second half after the round";
  EXPECT_LT(heapGrowthKb, kHeapGrowthLimitKb);
#endif
  EXPECT_EQ(game.Close(), 0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, SoakTest, ::testing::ValuesIn(kSeeds));

}  // namespace
