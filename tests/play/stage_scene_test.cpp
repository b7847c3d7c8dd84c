// The stage scene in the whole game on the headless backend, played by keys: the start delay, a round
// placed, launched and ricocheting through blocks, the clear with its save, and the stage that follows.
#include <filesystem>
#include <fstream>

#include "play/door_state.h"
#include "play/pause_state.h"
#include "play/progress_file.h"
#include "play/stage_globals.h"
#include "play/stage_state.h"
#include "shell/frame.h"
#include "shell/sound.h"
#include "shell/sound_slots.h"
#include "support/content_manifest.h"
#include "support/headless_game.h"
#include "support/records.h"

namespace {

namespace fs = std::filesystem;

void WriteTinyMidi(const std::string& path) {
  static const unsigned char kMidi[] = {'M', 'T', 'h', 'd', 0,   0, 0, 6, 0, 0, 0,    1,    0,
                                        96,  'M', 'T', 'r', 'k', 0, 0, 0, 4, 0, 0xFF, 0x2F, 0};
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(kMidi), sizeof kMidi);
}

class StageSceneTest : public GameTest {
 protected:
  void SetUp() override {
    for (const char* d : {"img", "wav", "mid"}) {
      fs::remove_all(d);
      fs::create_directory(d);
    }
    WriteTinyPictures(".", kStagePictures);
    WriteTinyPictures(".", kTitlePictures);
    // Only the stages written here: the shipped ones are not part of these cases.
    fs::remove_all("text/Cmap");
    fs::create_directories("text/Cmap");
    // Stage 1: a row of breakable blocks under one target. Three balls, one shot per round.
    std::ofstream stage("text/Cmap/stage1.txt");
    for (int r = 0; r < 24; ++r) {
      for (int c = 0; c < 11; ++c) stage << (r == 0 && c == 5 ? 10 : r == 3 ? 4 : 0) << ' ';
      stage << '\n';
    }
    std::ofstream items("text/Cmap/item1.txt");
    items << "3 1\n";
    for (int k = 0; k < 21; ++k) items << "0 5\n";
    std::ofstream("text/menu/clearC.txt") << "";
    for (const char* e : {"chg", "ok", "b_bund", "w_bund", "b_lost", "open", "close"})
      WriteEmptyWav(std::string("wav/") + e + ".wav");
    WriteTinyMidi("mid/planet.mid");
    WriteTinyMidi("mid/glow.mid");
  }
  // A stage whose only target is walled in by solid blocks: every ball is lost.
  static void WriteWalledStage(int n) {
    std::ofstream stage("text/Cmap/stage" + std::to_string(n) + ".txt");
    for (int r = 0; r < 24; ++r) {
      for (int c = 0; c < 11; ++c)
        stage << (r == 0 && c == 0 ? 10 : (r == 1 && c == 0) || (r == 0 && c == 1) ? 5 : 0) << ' ';
      stage << '\n';
    }
    std::ofstream items("text/Cmap/item" + std::to_string(n) + ".txt");
    items << "1 1\n";
    for (int k = 0; k < 21; ++k) items << "0 2\n";
  }
  void SkipIntro() {
    game.RunUntil([] { return g_StageRunning == 1 && g_IntroActive == 1; }, 400);
    game.Press(HeadlessKey::Space);
    game.RunFrames(2);
    game.Release(HeadlessKey::Space);
    game.RunFrames(1);
  }
  void Enter() {
    ASSERT_TRUE(game.Start());
    for (int slot : {SOUND_SHOT, SOUND_ROUND_READY, SOUND_BLOCK_BOUNCE, SOUND_WALL_BOUNCE, SOUND_BLOCK_BREAK,
                     SOUND_DOORS_OPEN, SOUND_SIGN_SHAKE})
      LoadSound(slot, SlotFile(slot), false);
    for (int slot : {MUSIC_STAGE, MUSIC_MENU}) LoadSound(slot, SlotFile(slot), true);
    g_FrameNo = SCENE_STAGE;
    g_StageNo = 1;
    game.RecordDraws();
  }
  void Tap(HeadlessKey key) {
    game.Press(key);
    game.RunFrames(1);
    game.Release(key);
    game.RunFrames(1);
  }
  int Count(const std::string& sound) const {
    int n = 0;
    for (const std::string& s : game.Sounds()) n += s == sound;
    return n;
  }
};

TEST_F(StageSceneTest, NothingIsDrawnForTheFirstHundredMilliseconds) {
  Enter();
  game.RunFrames(1);
  uint32_t start = g_FrameTime;
  while (g_StageRunning == 0 && game.RunFrames(1) == 1) {
    if (g_StageRunning == 0) {
      ASSERT_TRUE(game.Draws().empty());
      ASSERT_LE(g_FrameTime, start + 100);
    }
  }
  EXPECT_GT(g_FrameTime, start + 100);
  EXPECT_EQ(g_IntroActive, 1);
  EXPECT_EQ(g_Cells[5].code, BLOCK_TARGET);  // the first drawn frame shows the loaded stage
  EXPECT_FALSE(game.Draws().empty());
}

TEST_F(StageSceneTest, ARoundPlacesLaunchesAndBreaksBlocksUntilTheClearIsSaved) {
  Enter();
  game.RunUntil([] { return g_StageRunning == 1; }, 20);
  game.Press(HeadlessKey::Space);  // skips the intro
  game.RunFrames(2);
  game.Release(HeadlessKey::Space);
  game.RunFrames(1);
  ASSERT_EQ(g_IntroActive, 0);

  Tap(HeadlessKey::Up);  // place
  EXPECT_EQ(g_PlacedTotal, 1);
  game.RunFrames(10);
  Tap(HeadlessKey::Up);  // launch
  EXPECT_EQ(g_BallsInFlight, 1);
  game.RunUntil([] { return g_BallsInFlight == 0; }, 400);
  EXPECT_EQ(g_Cells[3 * 11 + 5].code, 0);  // broken on the way up
  EXPECT_EQ(g_Cells[3 * 11 + 4].code, BLOCK_BREAKABLE);
  EXPECT_EQ(Count(Played(SOUND_BLOCK_BREAK)), 1);
  EXPECT_GE(Count(Played(SOUND_WALL_BOUNCE)), 1);  // lost at the bottom

  Tap(HeadlessKey::Up);
  game.RunFrames(10);
  Tap(HeadlessKey::Up);
  game.RunUntil([] { return g_Cleared == 1; }, 400);
  ASSERT_EQ(g_Cleared, 1);
  game.RunUntil([] { return g_StageNo == 2; }, 400);
  std::string expected = " 1";
  for (int i = 1; i < 30; ++i) expected += " 0";
  std::ifstream in(g_ProgressFileName);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), expected);
  EXPECT_EQ(game.FileWrites().size(), 1u);

  // Stage 2 has no files: the scene goes back to stage select.
  game.RunUntil([] { return g_FrameNo == SCENE_STAGE_SELECT || g_FrameNo == SCENE_STAGE_SELECT_FRAMES; }, 200);
  EXPECT_EQ(g_FrameNo, SCENE_STAGE_SELECT);
  EXPECT_EQ(game.FileWrites().size(), 1u);
}

TEST_F(StageSceneTest, AMissReloadsTheSameStage) {
  WriteWalledStage(1);
  Enter();
  SkipIntro();
  ASSERT_EQ(g_IntroActive, 0);
  Tap(HeadlessKey::Up);
  game.RunFrames(10);
  Tap(HeadlessKey::Up);
  game.RunUntil([] { return g_Failed == 1; }, 400);
  ASSERT_EQ(g_Failed, 1);
  uint32_t failed = g_FrameTime;
  game.RunUntil([] { return g_QueueLength == 1; }, 400);  // reloaded
  EXPECT_GT(g_FrameTime, failed + 1900);
  EXPECT_EQ(g_StageNo, 1);
  EXPECT_EQ(g_IntroActive, 1);
  EXPECT_EQ(g_Failed, 1);  // the miss doors stay until 3000 ms
  game.RunUntil([] { return g_Failed == 0; }, 200);
  EXPECT_EQ(g_Failed, 0);
  EXPECT_TRUE(game.FileWrites().empty());
}

TEST_F(StageSceneTest, PauseMenuLeavesForTheMenuThroughTheFade) {
  Enter();
  SkipIntro();
  Tap(HeadlessKey::Return);
  ASSERT_EQ(g_Paused, 1);
  game.RunFrames(80);  // opened and settled
  for (int i = 0; i < 3; ++i) {
    Tap(HeadlessKey::Down);
    game.RunFrames(20);
  }
  EXPECT_EQ(g_PauseSelection, 3);
  Tap(HeadlessKey::Return);
  EXPECT_EQ(g_LeaveStage, 1);
  Tap(HeadlessKey::Return);  // the pause cannot be opened again while leaving
  game.RunUntil([] { return g_FrameNo == SCENE_MENU; }, 100);
  EXPECT_EQ(g_FrameNo, SCENE_MENU);
  EXPECT_EQ(game.Sounds().back(), Played(MUSIC_MENU));
}

// A visit left while the miss doors were up must not bring them back over the next visit's stage.
TEST_F(StageSceneTest, FailLeftOverFromAnEarlierVisitIsEndedAtTheStart) {
  Enter();
  game.RunFrames(1);
  g_FrameNo = SCENE_STAGE;
  g_Failed = 1;
  g_FailReloadDone = 1;
  g_FailCheckTime = g_FrameTime - 2050;  // its hold window would cover the new stage
  g_MissDoorY = 100.0f;
  game.RunUntil([] { return g_StageRunning == 1; }, 20);
  game.RunFrames(100);
  EXPECT_EQ(g_Failed, 0);
  EXPECT_EQ(g_FailReloadDone, 0);
  EXPECT_EQ(g_MissDoorY, -240.0f);
  EXPECT_EQ(g_StageLoadPending, 0);
}

}  // namespace
