// One frame of a stage mid-round on the reference device, against a stored picture: balls with their
// trails over the blocks, a block burst, the barrels and the display. It guards the drawing order and
// every texture rectangle at once. PELLOX_UPDATE_GOLDEN=1 writes the picture anew.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/common/image.h"
#include "play/stage_globals.h"
#include "play/stage_state.h"
#include "shell/frame.h"
#include "shell/graphics.h"
#include "support/headless_game.h"

namespace {

namespace fs = std::filesystem;

const std::string kGolden = std::string(PELLOX_SOURCE_DIR) + "/tests/fixtures/stages/golden_midround.png";

struct Picture {
  int slot;
  const char* name;
  int columns, rows;  // the sheet's cells; each cell gets its own colour
};
const Picture kPictures[] = {
    {0, "black", 1, 1},    {3, "menuCA", 1, 14}, {4, "menuSE", 4, 1},  {5, "backC", 16, 12}, {6, "block", 10, 15},
    {7, "button2", 4, 1},  {8, "player", 1, 4},  {9, "o-ra", 4, 1},    {10, "ref", 2, 10},   {11, "stage2", 2, 2},
    {12, "point", 10, 2},  {13, "gra", 4, 10},   {14, "set", 2, 1},    {15, "line", 4, 1},   {20, "doorSL", 2, 2},
    {21, "doorSR", 2, 2},  {22, "doorCU", 2, 2}, {23, "doorCD", 2, 2}, {24, "doorMU", 2, 2}, {25, "doorMD", 2, 2},
    {28, "doorNo", 10, 2}, {29, "doorSW", 2, 2}, {30, "doorCH", 2, 2}, {31, "doorMH", 2, 2}, {40, "now", 1, 1},
};

// A sheet of coloured cells, each with a key-green corner so transparency shows too.
void WritePicture(const Picture& p, int index) {
  const int cw = 8, ch = 8;
  int w = p.columns * cw, h = p.rows * ch;
  std::vector<uint32_t> px(static_cast<size_t>(w * h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      int cx = x / cw, cy = y / ch;
      uint32_t r = static_cast<uint32_t>(40 + (index * 53 + cx * 37) % 200);
      uint32_t g = static_cast<uint32_t>(40 + (index * 29 + cy * 61) % 200);
      uint32_t b = static_cast<uint32_t>(40 + (cx * 17 + cy * 23 + index * 11) % 200);
      bool key = x % cw < 2 && y % ch < 2;
      if (p.slot == 5) key = cx >= 12 && (cy <= 3 || cy >= 9);  // windows onto the background layers
      px[static_cast<size_t>(y * w + x)] = key ? 0xFF00FF00u : 0xFF000000u | r << 16 | g << 8 | b;
    }
  ASSERT_TRUE(WritePngFile((std::string("img/") + p.name + ".png").c_str(), px.data(), w, h));
}

class GoldenFrameTest : public GameTest {
 protected:
  void SetUp() override {
    fs::remove_all("img");
    fs::create_directory("img");
    int i = 0;
    for (const Picture& p : kPictures) WritePicture(p, i++);
    fs::create_directories("text/Cmap");
    std::ofstream stage("text/Cmap/stage7.txt");
    const int codes[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
    for (int r = 0; r < 24; ++r) {
      for (int c = 0; c < 11; ++c) {
        int code = 0;
        if (r == 1) code = codes[c];
        if (r == 2 && c < 3) code = codes[11 + c];
        if (r == 8 && c >= 4 && c <= 6) code = 4;
        if (r == 5 && c == 9) code = 10;
        stage << code << ' ';
      }
      stage << '\n';
    }
    std::ofstream items("text/Cmap/item7.txt");
    items << "8 2\n1 4\n2 6\n3 2\n0 9\n1 1\n2 10\n3 3\n0 5\n";
  }
};

TEST_F(GoldenFrameTest, StageMidRound) {
  ASSERT_TRUE(game.Start());
  for (const Picture& p : kPictures)
    ASSERT_EQ(LoadTexture(p.slot, (std::string("img/") + p.name + ".png").c_str(), COLOUR_KEY_GREEN), 0) << p.name;
  g_FrameNo = SCENE_STAGE;
  g_StageNo = 7;
  game.RunFrames(120);  // start delay, intro, fade-in
  game.KeyAt(game.NextFrame(), HeadlessKey::Space, true);
  game.KeyAt(game.NextFrame() + 1, HeadlessKey::Space, false);
  game.RunFrames(5);
  ASSERT_EQ(g_IntroActive, 0);
  ASSERT_EQ(g_FadeInActive, 0);

  auto tap = [&](HeadlessKey key) {
    game.Press(key);
    game.RunFrames(1);
    game.Release(key);
    game.RunFrames(12);
  };
  tap(HeadlessKey::Up);
  game.Press(HeadlessKey::Right);
  game.RunFrames(8);
  game.Release(HeadlessKey::Right);
  game.RunFrames(1);
  tap(HeadlessKey::Up);
  tap(HeadlessKey::Up);  // launch
  ASSERT_EQ(g_BallsInFlight, 2);
  game.RunFrames(8);
  ASSERT_EQ(g_Cells[8 * 11 + 5].active, 1) << "the first ball has broken its block";

  const uint32_t* frame = game.FrontBuffer();
  ASSERT_NE(frame, nullptr);
  if (std::getenv("PELLOX_UPDATE_GOLDEN")) {
    ASSERT_TRUE(WritePngFile(kGolden.c_str(), frame, SCREEN_WIDTH, SCREEN_HEIGHT));
    GTEST_SKIP() << "wrote " << kGolden;
  }
  Image golden;
  ASSERT_TRUE(DecodeImageFile(kGolden.c_str(), 0x00000001u, &golden)) << "missing " << kGolden;
  ASSERT_EQ(golden.width, SCREEN_WIDTH);
  ASSERT_EQ(golden.height, SCREEN_HEIGHT);
  int differ = 0, first = -1;
  for (int i = 0; i < SCREEN_WIDTH * SCREEN_HEIGHT; ++i)
    if ((golden.pixels[i] & 0xFFFFFF) != (frame[i] & 0xFFFFFF)) {
      if (first < 0) first = i;
      ++differ;
    }
  FreeImage(&golden);
  EXPECT_EQ(differ, 0) << "first at (" << first % SCREEN_WIDTH << ", " << first / SCREEN_WIDTH << ")";
}

}  // namespace
