// Cells on the ground plane and their bit rows.
#include <gtest/gtest.h>

#include "bot/Grid.h"

using Ombrel::Bot::CellBits;
using Ombrel::Bot::Grid;

TEST(GridTest, PointsFindTheirCellsAndCellCentresFindThemselves) {
  const Grid g(-5, -10, 0.2f, 50, 250);
  struct Case {
    float x, z;
    int column, row;
  } cases[] = {{-5, -10, 0, 0}, {-4.81f, -9.99f, 0, 0}, {-4.79f, -10, 1, 0}, {4.99f, 39.99f, 49, 249}, {0, 0, 25, 50}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.z);
    const int i = g.IndexAt({c.x, c.z});
    ASSERT_GE(i, 0);
    EXPECT_EQ(g.X(i), c.column);
    EXPECT_EQ(g.Z(i), c.row);
    EXPECT_EQ(g.IndexAt(g.Centre(i)), i);
  }
  EXPECT_EQ(g.IndexAt({5.01f, 0}), -1);
  EXPECT_EQ(g.IndexAt({0, -10.01f}), -1);
  const Grid cover = Grid::Covering({-5, -10}, {5, 40}, 0.2f);
  EXPECT_EQ(cover.Width(), 50);
  EXPECT_EQ(cover.Height(), 250);
}

// A row of 70 cells takes two words: growth crosses from one to the other
// and stops at the row's end and the grid's edges.
TEST(GridTest, DilationReachesTheEightNeighboursAcrossWordsAndNoFurther) {
  CellBits bits(70, 5);
  bits.Set(63, 2);  // the last cell of the first word
  bits.Set(69, 0);  // the row's last cell, in a corner
  CellBits grown(70, 5);
  bits.Dilate(grown);
  for (int z = 0; z < 5; ++z)
    for (int x = 0; x < 70; ++x) {
      const bool nearFirst = std::abs(x - 63) <= 1 && std::abs(z - 2) <= 1;
      const bool nearSecond = x >= 68 && z <= 1;
      EXPECT_EQ(grown.Get(x, z), nearFirst || nearSecond) << x << ", " << z;
    }
  grown.Remove(bits);
  EXPECT_FALSE(grown.Get(63, 2));
  EXPECT_TRUE(grown.Get(64, 2));
  CellBits empty(70, 5);
  EXPECT_FALSE(empty.Any());
  empty.Or(bits);
  EXPECT_TRUE(empty.Get(69, 0));
}
