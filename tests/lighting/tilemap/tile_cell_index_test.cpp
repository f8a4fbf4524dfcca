// The cell index of tile lists: a block visits exactly the tiles whose cells lie in it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "lighting/tilemap/tile_cell_index.h"

namespace {

using Cell = TileCellIndex::Cell;

// Returns the visited indices in ascending order, so callers can compare them without relying on
// the order of the walk. Duplicates are kept, so a tile visited twice makes the comparison fail.
// The returned count must equal the number of callback calls.
std::vector<std::size_t> Visited(const TileCellIndex& index, TileCellIndex::Block block) {
  std::vector<std::size_t> visited;
  const std::size_t count = index.ForEachInBlock(block, [&](std::size_t i) { visited.push_back(i); });
  EXPECT_EQ(count, visited.size());
  std::sort(visited.begin(), visited.end());
  return visited;
}

TEST(TileCellIndex, BlocksVisitExactlyTheirTiles) {
  // The fixed seed repeats the same tiles and blocks on every run.
  std::mt19937 random(7);
  std::uniform_int_distribution<int> coordinate(-12, 12);
  std::vector<Cell> cells(600);  // several tiles share cells (layers)
  for (Cell& c : cells) c = {coordinate(random), coordinate(random)};
  TileCellIndex index;
  index.Build(cells.size(), [&](std::size_t i) { return cells[i]; });
  ASSERT_TRUE(index.indexed());
  for (int trial = 0; trial < 200; ++trial) {
    // Both ends are inclusive. The corners are drawn independently, so a block can be inverted:
    // draws of 12 and -12 give xMin 8 and xMax -8, which must visit nothing.
    TileCellIndex::Block b{coordinate(random) - 4, coordinate(random) - 4, coordinate(random) + 4,
                           coordinate(random) + 4};
    std::vector<std::size_t> want;
    for (std::size_t i = 0; i < cells.size(); ++i)
      if (cells[i].x >= b.xMin && cells[i].x <= b.xMax && cells[i].y >= b.yMin && cells[i].y <= b.yMax)
        want.push_back(i);
    ASSERT_EQ(Visited(index, b), want) << b.xMin << " " << b.yMin << " " << b.xMax << " " << b.yMax;
  }
  // Far outside, and one reaching past every side.
  EXPECT_TRUE(Visited(index, {100, 100, 200, 200}).empty());
  EXPECT_EQ(Visited(index, {-1000, -1000, 1000, 1000}).size(), cells.size());
}

TEST(TileCellIndex, CoverRoundsOutwardsAndTakesEverythingForNaN) {
  // The arguments are two x values, then two y values, each pair in either order: 2.5 and -1.5
  // become -2 to 3.
  const TileCellIndex::Block b = TileCellIndex::Cover(2.5, -1.5, 3.0, 7.2);
  EXPECT_EQ(b.xMin, -2);
  EXPECT_EQ(b.xMax, 3);
  EXPECT_EQ(b.yMin, 3);
  EXPECT_EQ(b.yMax, 8);
  const TileCellIndex::Block all = TileCellIndex::Cover(std::nan(""), 1, -INFINITY, INFINITY);
  EXPECT_LT(all.xMin, -1000000);
  EXPECT_GT(all.yMax, 1000000);
  // Bounds this huge must still come out in order, not wrapped or collapsed.
  const TileCellIndex::Block wide = TileCellIndex::Cover(-1e300, 1e300, 0, 0);
  EXPECT_LT(wide.xMin, wide.xMax);
}

TEST(TileCellIndex, SparseListsAreLeftToTheWholeWalkAndRefreshFollowsTheList) {
  std::vector<Cell> cells{{0, 0}, {100000, 100000}};
  TileCellIndex index;
  index.Refresh(cells.size(), [&](std::size_t i) { return cells[i]; });
  EXPECT_FALSE(index.indexed()) << "10^10 cells for two tiles";
  // The square spans 2048 x 2048 = 4,194,304 cells, still indexed for just two tiles.
  cells = {{0, 0}, {2047, 2047}};
  // Both lists hold two tiles, so their length does not reveal the change.
  index.Invalidate();
  index.Refresh(cells.size(), [&](std::size_t i) { return cells[i]; });
  EXPECT_TRUE(index.indexed()) << "within the cells a tile map may have";
  // Going from two tiles to three is enough for Refresh to rebuild without Invalidate.
  cells = {{0, 0}, {3, 4}, {5, 1}};
  index.Refresh(cells.size(), [&](std::size_t i) { return cells[i]; });
  EXPECT_TRUE(index.indexed());
  cells[1] = {50, 50};
  index.Refresh(cells.size(), [&](std::size_t i) { return cells[i]; });
  EXPECT_EQ(Visited(index, {3, 4, 3, 4}).size(), 1u) << "same length, not invalidated: kept";
  index.Invalidate();
  index.Refresh(cells.size(), [&](std::size_t i) { return cells[i]; });
  // After the rebuild the moved tile is found only at its new cell.
  EXPECT_TRUE(Visited(index, {3, 4, 3, 4}).empty());
  EXPECT_EQ(Visited(index, {50, 50, 50, 50}).size(), 1u);
}

}  // namespace
