/*
 * Runs RectsOverlap over a table of rectangle pairs, given as left, top, right and bottom. The
 * edges belong to the rectangle, so a single shared point is already an overlap.
 */
#include <gtest/gtest.h>

#include "shell/sprite.h"

namespace {

struct OverlapCase {
  Rect a, b;
  bool overlap;
};

TEST(RectsOverlap, EdgesAndCornersCount) {
  const OverlapCase cases[] = {
      {{0, 0, 9, 550}, {9, 100, 19, 110}, true},    // shared edge x = 9
      {{0, 0, 9, 550}, {10, 100, 19, 110}, false},  // one pixel apart
      {{0, 0, 10, 10}, {10, 10, 20, 20}, true},     // corners touch
      {{0, 0, 10, 10}, {2, 2, 4, 4}, true},         // containment
      {{0, 0, 10, 10}, {0, 11, 10, 20}, false},     // below
      {{-5, -5, -1, -1}, {-1, -1, 3, 3}, true},     // negative coordinates
  };
  for (const OverlapCase& c : cases) {
    EXPECT_EQ(RectsOverlap(c.a, c.b), c.overlap) << c.a.left << "," << c.a.top << " vs " << c.b.left << "," << c.b.top;
    // Swapping the two rectangles must not change the answer.
    EXPECT_EQ(RectsOverlap(c.b, c.a), c.overlap);
  }
}

}  // namespace
