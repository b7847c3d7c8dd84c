// The game font on the reference device: how the lines of one text and its spaces are put together. This file
// is compiled with the game's Shift-JIS execution character set; the full-width space is written as its bytes.
#include "platform/font.h"

#include <string>

#include "platform/device.h"
#include "soft_test_util.h"

namespace {

using softtest::Pixels;

constexpr uint32_t kBlack = 0xFF000000u;
constexpr char kFullWidthSpace[] = "\x81\x40";

class FontTest : public softtest::DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    font_ = FontCreate(16, 13, "HGSゴシックE");
    ASSERT_NE(font_, nullptr) << "no Japanese gothic font: install fonts-vlgothic or fonts-ipafont-gothic";
  }
  void TearDown() override {
    FontRelease(font_);
    DeviceTest::TearDown();
  }
  // The frame with only the text on black, its top left corner at (20, 40).
  Pixels Drawn(const std::string& text) {
    DeviceClear(kBlack);
    FontDrawText(font_, text.c_str(), 20, 40, 0xFFFFFFFFu);
    return Read();
  }
  Font* font_ = nullptr;
};

int LitPixels(const Pixels& p) {
  int lit = 0;
  for (uint32_t c : p) lit += c != kBlack;
  return lit;
}

int DifferentPixels(const Pixels& a, const Pixels& b) {
  int different = 0;
  for (size_t i = 0; i < a.size(); ++i) different += a[i] != b[i];
  return different;
}

// Lines are 16 pixels apart and the tails of g, j, p, q, y and of a comma reach below that: a line drawn under
// another must leave what the one above it drew.
TEST_F(FontTest, LinesBelowKeepEveryPixelOfTheLineAbove) {
  const std::string line = "gjpqy, Wg";
  const Pixels alone = Drawn(line);
  ASSERT_GT(LitPixels(alone), 100);
  const Pixels three = Drawn(line + "\n" + line + "\n" + line);
  // Lit alone, dark under the other lines: the first line's pixels lost, and the second's.
  auto lost = [&three](const Pixels& alone) {
    int n = 0;
    for (size_t i = 0; i < alone.size(); ++i) n += alone[i] != kBlack && three[i] == kBlack;
    return n;
  };
  EXPECT_EQ(lost(alone), 0) << "of " << LitPixels(alone) << " lit pixels of the first line";
  EXPECT_EQ(lost(Drawn("\n" + line)), 0);
}

// English words of the tutorial are joined by full-width spaces: between two half-width characters one takes
// the width of a half-width space, anywhere else it keeps its full width.
TEST_F(FontTest, FullWidthSpaceBetweenHalfWidthCharactersIsAWordSpace) {
  const std::string fw = kFullWidthSpace, a = "ア", i = "イ";
  EXPECT_EQ(DifferentPixels(Drawn("Break" + fw + "every" + fw + "gem."), Drawn("Break every gem.")), 0);
  EXPECT_EQ(DifferentPixels(Drawn("a" + fw + "b" + fw + "c\nd" + fw + "e"), Drawn("a b c\nd e")), 0);
  struct Case {
    std::string text, narrowed;
  } kept[] = {
      {a + fw + i, a + " " + i},      // between Japanese characters
      {a + fw + "B", a + " B"},       // after one
      {"A" + fw + i, "A " + i},       // before one
      {"A" + fw + fw + "B", "A  B"},  // two together are not one word space
      {fw + "B", " B"},               // at the start of the text
  };
  for (const Case& c : kept) {
    SCOPED_TRACE(c.narrowed);
    EXPECT_GT(DifferentPixels(Drawn(c.text), Drawn(c.narrowed)), 0);
  }
}

}  // namespace
