// The ending through the whole program on the headless backend: which picture each staff line shows, and
// the exit with its one progress write and the switch to the title.
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "scenes/ending.h"
#include "shell/frame.h"
#include "shell/pictures.h"
#include "support/content_manifest.h"
#include "support/headless_game.h"

namespace {

namespace fs = std::filesystem;

class StaffRollSceneTest : public GameTest {
 protected:
  void SetUp() override {
    game.Options().rasterize = false;  // the whole roll, read from its draws alone
    fs::path root = dir.Path();
    fs::remove_all(root / "img");
    fs::create_directory(root / "img");
    WriteTinyPictures(root.string(), kEndingPictures);
    fs::remove_all(root / "mid");
    fs::create_directory(root / "mid");
    // The smallest standard MIDI file: one empty track.
    static const char kMidi[] = "MThd\0\0\0\6\0\0\0\1\0\x60MTrk\0\0\0\4\0\xFF\x2F\0";
    std::ofstream(root / "mid/abyssal.mid", std::ios::binary).write(kMidi, sizeof kMidi - 1);
    fs::create_directories(root / "text/menu");
    std::ofstream(root / "text/menu/clearC2.txt") << "0";
  }
};

TEST_F(StaffRollSceneTest, ThirteenLinesWithTheCreditsImageAsLineElevenThenTheTitle) {
  ASSERT_TRUE(game.Start());
  g_FrameNo = SCENE_ENDING;
  game.RecordDraws();
  std::map<int, std::set<int>> slotsOfLine;  // slots drawn at the roll's centre, by line
  int frames = 0;
  while (g_FrameNo != SCENE_TITLE && frames < 20000) {
    ASSERT_EQ(game.RunFrames(1), 1);
    ++frames;
    for (const DrawRecord& d : game.Draws()) {
      if (d.clear || (d.slot != 5 && d.slot != 6)) continue;
      slotsOfLine[g_StaffLine].insert(d.slot);
      float halfWidth = (d.quad[1].x - d.quad[0].x) / 2.0f;
      float halfHeight = (d.quad[3].y - d.quad[0].y) / 2.0f;
      if (d.slot == ENDING_SLOT_STAFF) {
        EXPECT_FLOAT_EQ(halfWidth, 320.0f);
        EXPECT_FLOAT_EQ(halfHeight, 40.0f);
        EXPECT_FLOAT_EQ(d.quad[0].v, static_cast<float>(g_StaffLine) / 13.0f);
      } else {
        EXPECT_FLOAT_EQ(halfWidth, 240.0f);
        EXPECT_FLOAT_EQ(halfHeight, 180.0f);
      }
    }
  }
  ASSERT_EQ(g_FrameNo, SCENE_TITLE);
  ASSERT_EQ(slotsOfLine.size(), 13u);  // lines 0..12; line 13 draws nothing
  for (int n = 0; n < 13; ++n) EXPECT_EQ(slotsOfLine[n], std::set<int>{n == 11 ? 6 : 5}) << n;

  EXPECT_EQ(game.FileWrites(), std::vector<std::string>{"text/menu/clearC.txt"});
  std::ifstream in(fs::path(dir.Path()) / "text/menu/clearC.txt", std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string expected;
  for (int i = 0; i < 30; ++i) expected += " 0";
  EXPECT_EQ(text, expected);
  EXPECT_EQ(game.ErrorBoxes(), std::vector<std::string>{});
}

}  // namespace
