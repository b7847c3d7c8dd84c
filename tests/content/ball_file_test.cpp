// The menu's ball file: 58 whole records the game reads as written, laid out so the orbits keep their spacing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace {

struct Ball {
  float sizeX, sizeY, angle, speed;
  int column;
};

TEST(MenuBallFile, FiftyEightRecordsThatKeepTheirSpacing) {
  const std::string path = std::string(PELLOX_SOURCE_DIR) + "/content/text/menu/ball.txt";
  FILE* file = std::fopen(path.c_str(), "r");
  ASSERT_NE(file, nullptr) << path;
  Ball balls[58];
  int records = 0;
  while (records < 58 && std::fscanf(file, "%f %f %f %f %d", &balls[records].sizeX, &balls[records].sizeY,
                                     &balls[records].angle, &balls[records].speed, &balls[records].column) == 5) {
    ++records;
  }
  char extra[2];
  const bool trailing = std::fscanf(file, "%1s", extra) == 1;
  std::fclose(file);
  ASSERT_EQ(records, 58);
  EXPECT_FALSE(trailing) << "more than 58 records";
  for (int n = 0; n < 58; ++n) {
    SCOPED_TRACE(n);
    const Ball& b = balls[n];
    EXPECT_GE(b.column, 0);
    EXPECT_LE(b.column, 3);
    EXPECT_GT(b.sizeX, 0.0f);
    EXPECT_GT(b.sizeY, 0.0f);
    // The game divides the later speeds by 3 and restarts an angle at 0 once it reaches 360: with every angle on
    // a whole number of steps from 360, each ball lands on 360 exactly and the balls of an orbit stay evenly apart.
    const float speed = n >= 35 ? b.speed / 3 : b.speed;
    ASSERT_NE(speed, 0.0f);
    EXPECT_EQ(std::fmod(360.0f - b.angle, std::fabs(speed)), 0.0f) << "angle " << b.angle << " speed " << speed;
  }
}

}  // namespace
