// The ball file is outside input: whatever it holds, the orbit balls get finite values and columns 0..3,
// and no more than 58 records are taken.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "scenes/menu.h"

namespace {

struct BallValues {
  int index;
  float sizeX, sizeY, angle, speed;
  int32_t column;
};

// Expected lists only the balls worth checking by value; the test checks the limits on all the
// others too.
struct BallFileCase {
  const char* name;
  const char* text;  // null: no file
  std::vector<BallValues> expected;
};

// What every ball holds before the read; balls 35 and on then show a speed of 6 / 3 = 2.
constexpr MenuSprite kBefore = {0.0f, 0.0f, 1.0f, 2.0f, 3.0f, 6.0f, 1, 0};

// Record n carries n as both sizes and angle, so a ball's values tell which record filled it.
// Sixty records are two more than are taken. Record 35 has column 35 % 4 = 3, and its speed 3 is
// expected as 3 / 3 = 1.
std::string SixtyRecords() {
  std::string text;
  for (int n = 0; n < 60; ++n)
    text +=
        std::to_string(n) + " " + std::to_string(n) + " " + std::to_string(n) + " 3 " + std::to_string(n % 4) + "\n";
  return text;
}

// Defined ahead of kCases, which keeps a pointer into this string: initialisation within a file
// runs from top to bottom.
const std::string kSixty = SixtyRecords();

// The cases expect reading to stop at the first field that does not parse, with the fields before
// it kept. After "80 40" ball 1 has the new sizes but still angle 3, speed 6 and column 1 from
// kBefore. Whole numbers off the sheet are expected to keep their low two bits: 7, -1 and
// 2147483647 give 3, and -8 gives 0.
const BallFileCase kCases[] = {
    {"short record", "100 50 0 3 2\n80 40", {{0, 100, 50, 0, 3, 2}, {1, 80, 40, 3, 6, 1}, {2, 1, 2, 3, 6, 1}}},
    {"non-number", "100 50 x 3 2  90 45 0 3 1", {{0, 100, 50, 3, 6, 1}, {1, 1, 2, 3, 6, 1}, {40, 1, 2, 3, 2, 1}}},
    {"missing file", nullptr, {{0, 1, 2, 3, 6, 1}, {57, 1, 2, 3, 2, 1}}},
    {"extra records", kSixty.c_str(), {{34, 34, 34, 34, 3, 2}, {35, 35, 35, 35, 1, 3}, {57, 57, 57, 57, 1, 1}}},
    {"column 7 and other columns off the sheet",
     "10 10 0 1 7  10 10 0 1 -1  10 10 0 1 2147483647  10 10 0 1 -8",
     {{0, 10, 10, 0, 1, 3}, {1, 10, 10, 0, 1, 3}, {2, 10, 10, 0, 1, 3}, {3, 10, 10, 0, 1, 0}}},
    {"column too big for an integer", "10 10 0 1 99999999999  20 20 0 1 2", {{0, 10, 10, 0, 1, 1}, {1, 1, 2, 3, 6, 1}}},
    {"nan", "10 10 nan 1 2  20 20 0 1 2", {{0, 10, 10, 3, 6, 1}, {1, 1, 2, 3, 6, 1}}},
    {"infinity and overflow", "10 10 0 inf 2  20 1e40 0 1 2", {{0, 10, 10, 0, 6, 1}, {1, 1, 2, 3, 6, 1}}},
};

class MenuBallFileTest : public ::testing::TestWithParam<BallFileCase> {};

TEST_P(MenuBallFileTest, FillsWhatTheFileSuppliesAndNothingUnsafe) {
  const BallFileCase& c = GetParam();
  // The balls are globals, so values from the previous case would otherwise pass for values left
  // untouched.
  for (MenuSprite& ball : g_MenuOrbitBalls) ball = kBefore;

  // The process id and the case's address keep test processes and cases running side by side off
  // each other's file.
  std::string path = ::testing::TempDir() + "ball_" + std::to_string(::getpid()) + "_" +
                     std::to_string(reinterpret_cast<uintptr_t>(&c)) + ".txt";
  // A leftover file would turn the missing-file case into an ordinary read.
  std::remove(path.c_str());
  if (c.text) {
    std::FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs(c.text, f);
    std::fclose(f);
  }
  ReadMenuBallFile(path.c_str());
  std::remove(path.c_str());

  for (const BallValues& e : c.expected) {
    const MenuSprite& b = g_MenuOrbitBalls[e.index];
    SCOPED_TRACE("ball " + std::to_string(e.index));
    EXPECT_EQ(b.sizeX, e.sizeX);
    EXPECT_EQ(b.sizeY, e.sizeY);
    EXPECT_EQ(b.angle, e.angle);
    EXPECT_EQ(b.speed, e.speed);
    EXPECT_EQ(b.column, e.column);
  }
  // Goes over every ball, so a bad value in one that the case does not list fails as well.
  for (const MenuSprite& b : g_MenuOrbitBalls) {
    EXPECT_TRUE(std::isfinite(b.sizeX) && std::isfinite(b.sizeY) && std::isfinite(b.angle) && std::isfinite(b.speed));
    EXPECT_GE(b.column, 0);
    EXPECT_LE(b.column, 3);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, MenuBallFileTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<BallFileCase>& info) {
                           // Test names may hold only letters, digits and underscores, so
                           // "non-number" becomes "non_number".
                           std::string name;
                           for (const char* p = info.param.name; *p; ++p)
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return name;
                         });

}  // namespace
