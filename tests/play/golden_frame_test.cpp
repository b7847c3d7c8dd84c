// One frame of a stage mid-round on the reference device, against a stored picture: balls with their
// trails over the blocks, a block burst, the barrels and the display. It guards the drawing order and
// every texture rectangle at once. The stored picture is checked in turn against a second device that draws
// the frame's quads by the device rules. PELLOX_UPDATE_GOLDEN=1 writes the picture anew.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/common/image.h"
#include "play/stage_globals.h"
#include "play/stage_state.h"
#include "shell/frame.h"
#include "shell/graphics.h"
#include "support/content_manifest.h"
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
struct Sheet {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
};
Sheet MakeSheet(const Picture& p, int index) {
  const int cw = 8, ch = 8;
  Sheet sheet{p.columns * cw, p.rows * ch, {}};
  sheet.pixels.resize(static_cast<size_t>(sheet.width * sheet.height));
  for (int y = 0; y < sheet.height; ++y)
    for (int x = 0; x < sheet.width; ++x) {
      int cx = x / cw, cy = y / ch;
      uint32_t r = static_cast<uint32_t>(40 + (index * 53 + cx * 37) % 200);
      uint32_t g = static_cast<uint32_t>(40 + (index * 29 + cy * 61) % 200);
      uint32_t b = static_cast<uint32_t>(40 + (cx * 17 + cy * 23 + index * 11) % 200);
      bool key = x % cw < 2 && y % ch < 2;
      if (p.slot == 5) key = cx >= 12 && (cy <= 3 || cy >= 9);  // windows onto the background layers
      sheet.pixels[static_cast<size_t>(y * sheet.width + x)] = key ? 0xFF00FF00u : 0xFF000000u | r << 16 | g << 8 | b;
    }
  return sheet;
}

// A second device, written from the rules in platform/device.h alone and in double precision: it draws the
// frame's recorded quads from the sheets as made above. The stored picture must be what those rules give,
// except where a pixel centre lies on a quad's edge or samples on a texel's edge, within float rounding: a
// float32 device may fall to either side there, so those pixels are marked and may differ.
class RulesDevice {
 public:
  RulesDevice(const Sheet* sheets, std::vector<uint32_t> backBuffer)
      : sheets_(sheets), frame_(std::move(backBuffer)), onEdge_(frame_.size(), false) {}

  void Draw(const DrawRecord& d) {
    if (d.clear) {
      std::fill(frame_.begin(), frame_.end(), d.clearColour | 0xFF000000u);
      return;
    }
    Triangle(d, 0, 1, 2);
    Triangle(d, 0, 2, 3);
  }
  const std::vector<uint32_t>& Frame() const { return frame_; }
  bool OnEdge(int i) const { return onEdge_[static_cast<size_t>(i)]; }

 private:
  static double Edge(const QuadVertex& a, const QuadVertex& b, double x, double y) {
    return (double(b.x) - a.x) * (y - a.y) - (double(b.y) - a.y) * (x - a.x);
  }
  // On its edge, a pixel centre belongs to the triangle when the edge is a top or a left one.
  static bool TopLeft(const QuadVertex& a, const QuadVertex& b) { return (a.y == b.y && b.x > a.x) || b.y < a.y; }
  static double Channel(uint32_t argb, int shift) { return double(argb >> shift & 0xFF); }
  static double Factor(BlendFactor f, double alpha) {
    switch (f) {
      case BLEND_ZERO:
        return 0;
      case BLEND_ONE:
        return 1;
      case BLEND_SRCALPHA:
        return alpha;
      case BLEND_INVSRCALPHA:
        return 1 - alpha;
    }
    return 0;
  }

  // Key green is transparent black; null draws as opaque white.
  uint32_t Texel(const DrawRecord& d, double u, double v) const {
    if (d.slot == -1) return 0xFFFFFFFFu;
    const Sheet& s = sheets_[d.slot];
    int x = static_cast<int>(std::floor(u * s.width)) % s.width,
        y = static_cast<int>(std::floor(v * s.height)) % s.height;
    uint32_t texel = s.pixels[static_cast<size_t>((y + s.height) % s.height * s.width + (x + s.width) % s.width)];
    return texel == 0xFF00FF00u ? 0u : texel;
  }

  void Triangle(const DrawRecord& d, int i0, int i1, int i2) {
    const QuadVertex &a = d.quad[i0], &b = d.quad[i1], &c = d.quad[i2];
    const double area = Edge(a, b, c.x, c.y);
    if (area <= 0) return;  // counter-clockwise on the screen: culled
    int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
    int x1 = std::min(SCREEN_WIDTH - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
    int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
    int y1 = std::min(SCREEN_HEIGHT - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        const double ea = Edge(b, c, x, y), eb = Edge(c, a, x, y), ec = Edge(a, b, x, y);
        const double scale = std::sqrt(area);  // edge values are distances times about this
        auto near = [&](double e) { return e != 0 && std::abs(e) < 1e-3 * scale; };  // 0 only where exact
        const bool edge = near(ea) || near(eb) || near(ec);
        if (edge) onEdge_[static_cast<size_t>(y * SCREEN_WIDTH + x)] = true;
        if (ea < 0 || eb < 0 || ec < 0) continue;
        if ((ea == 0 && !TopLeft(b, c)) || (eb == 0 && !TopLeft(c, a)) || (ec == 0 && !TopLeft(a, b))) continue;
        const double wa = ea / area, wb = eb / area, wc = ec / area;
        auto mix = [&](double va, double vb, double vc) { return wa * va + wb * vb + wc * vc; };
        const double u = mix(a.u, b.u, c.u), v = mix(a.v, b.v, c.v);
        const uint32_t texel = Texel(d, u, v);
        if (d.slot >= 0) {
          const double du = 1e-3 / sheets_[d.slot].width, dv = 1e-3 / sheets_[d.slot].height;
          if (Texel(d, u - du, v) != texel || Texel(d, u + du, v) != texel || Texel(d, u, v - dv) != texel ||
              Texel(d, u, v + dv) != texel)
            onEdge_[static_cast<size_t>(y * SCREEN_WIDTH + x)] = true;
        }
        double colour[4];  // b, g, r, a from 0 to 1
        for (int k = 0; k < 4; ++k) {
          const double vertex = mix(Channel(a.diffuse, 8 * k), Channel(b.diffuse, 8 * k), Channel(c.diffuse, 8 * k));
          const bool modulate = k < 3 || d.state.alphaOp == ALPHAOP_MODULATE;
          colour[k] = Channel(texel, 8 * k) / 255 * (modulate ? vertex / 255 : 1);
        }
        uint32_t& out = frame_[static_cast<size_t>(y * SCREEN_WIDTH + x)];
        uint32_t result = 0xFF000000u;
        for (int k = 0; k < 3; ++k) {
          double value = colour[k];
          if (d.state.alphaBlend)
            value = colour[k] * Factor(d.state.srcBlend, colour[3]) +
                    Channel(out, 8 * k) / 255 * Factor(d.state.destBlend, colour[3]);
          result |= static_cast<uint32_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255)) << 8 * k;
        }
        out = result;
      }
  }

  const Sheet* sheets_;
  std::vector<uint32_t> frame_;
  std::vector<bool> onEdge_;
};

class GoldenFrameTest : public GameTest {
 protected:
  void SetUp() override {
    fs::remove_all("img");
    fs::create_directory("img");
    int i = 0;
    for (const Picture& p : kPictures) {
      sheets_[p.slot] = MakeSheet(p, i++);
      const Sheet& sheet = sheets_[p.slot];
      ASSERT_TRUE(WritePngFile((std::string("img/") + p.name + ".png").c_str(), sheet.pixels.data(), sheet.width,
                               sheet.height));
    }
    // What else the stage start loads, so that it loads without an error.
    for (const SlotPicture& p : kStagePictures)
      if (!fs::exists(p.path)) WriteTinyPng(p.path);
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
  Sheet sheets_[kTextureSlots];
};

TEST_F(GoldenFrameTest, StageMidRound) {
  ASSERT_TRUE(game.Start());
  for (const Picture& p : kPictures)
    ASSERT_EQ(LoadTexture(p.slot, (std::string("img/") + p.name + ".png").c_str(), kColourKeyGreen), 0) << p.name;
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
  game.RunFrames(7);
  // The frame draws over the last one where nothing covers it: the second device starts from that.
  ASSERT_NE(game.FrontBuffer(), nullptr);
  const std::vector<uint32_t> before(game.FrontBuffer(), game.FrontBuffer() + SCREEN_WIDTH * SCREEN_HEIGHT);
  game.RecordDraws();
  game.RunFrames(1);
  ASSERT_EQ(g_Cells[8 * 11 + 5].active, 1) << "the first ball has broken its block";

  const uint32_t* frame = game.FrontBuffer();
  ASSERT_NE(frame, nullptr);
  if (std::getenv("PELLOX_UPDATE_GOLDEN")) {
    ASSERT_TRUE(WritePngFile(kGolden.c_str(), frame, SCREEN_WIDTH, SCREEN_HEIGHT));
  }
  Image golden;
  ASSERT_TRUE(DecodeImageFile(kGolden.c_str(), 0x00000001u, &golden)) << "missing " << kGolden;
  ASSERT_EQ(golden.width, SCREEN_WIDTH);
  ASSERT_EQ(golden.height, SCREEN_HEIGHT);
  const std::vector<uint32_t> stored(golden.pixels, golden.pixels + SCREEN_WIDTH * SCREEN_HEIGHT);
  FreeImage(&golden);
  int differ = 0, first = -1;
  for (int i = 0; i < SCREEN_WIDTH * SCREEN_HEIGHT; ++i)
    if ((stored[i] & 0xFFFFFF) != (frame[i] & 0xFFFFFF)) {
      if (first < 0) first = i;
      ++differ;
    }
  EXPECT_EQ(differ, 0) << "first at (" << first % SCREEN_WIDTH << ", " << first / SCREEN_WIDTH << ")";

  // The stored picture against the same draws by the rules.
  RulesDevice rules(sheets_, before);
  const std::vector<DrawRecord> draws = game.Draws();
  ASSERT_GT(draws.size(), 50u);
  for (const DrawRecord& d : draws) {
    ASSERT_TRUE(d.slot == -1 || (d.slot >= 0 && !sheets_[d.slot].pixels.empty())) << "a draw from slot " << d.slot;
    rules.Draw(d);
  }
  int off = 0, onEdge = 0, worst = 0;
  first = -1;
  for (int i = 0; i < SCREEN_WIDTH * SCREEN_HEIGHT; ++i) {
    if (rules.OnEdge(i)) {
      ++onEdge;
      continue;
    }
    int d = 0;
    for (int shift = 0; shift < 24; shift += 8)
      d = std::max(d, std::abs(int(rules.Frame()[i] >> shift & 0xFF) - int(stored[i] >> shift & 0xFF)));
    worst = std::max(worst, d);
    if (d > 1 && off++ == 0) first = i;
  }
  EXPECT_EQ(off, 0) << "first at (" << first % SCREEN_WIDTH << ", " << first / SCREEN_WIDTH << "), worst " << worst;
  EXPECT_LT(onEdge, SCREEN_WIDTH * SCREEN_HEIGHT / 20) << "too few pixels left to compare";
}

}  // namespace
