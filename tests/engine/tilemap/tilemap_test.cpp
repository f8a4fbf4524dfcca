/*
 * Checks a tile map's cell arithmetic, storage and change counter through its public calls,
 * without drawing or physics. Cell size, gap and layout are set on a parent grid and reach the map
 * below it, so a test that changes them works on the grid. The two shared tiles belong to the
 * fixture, which lets a reference count tell whether a map still holds one. Bounds are checked
 * after filling, clearing, compressing and resizing, and refused requests must leave both bounds
 * and tiles as they were.
 */
#include "engine/tilemap/tilemap.h"

#include <gtest/gtest.h>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/tilemap/grid.h"
#include "support/clean_world.h"

using namespace engine;

namespace {

class TilemapTest : public ::testing::Test {
 protected:
  void SetUp() override { test_support::ResetWorld(); }
  void TearDown() override { test_support::ResetWorld(); }

  // A grid object with one tile map below it.
  Tilemap* MakeMap(Vector3 cellSize = {1, 1, 0}, Vector3 gap = {}, GridLayout layout = GridLayout::Rectangle) {
    grid_ = GameObject::Create("Grid")->AddComponent<Grid>();
    grid_->SetCellSize(cellSize);
    grid_->SetCellGap(gap);
    grid_->SetCellLayout(layout);
    auto* go = GameObject::Create("Walls");
    go->transform()->SetParent(grid_->transform());
    return go->AddComponent<Tilemap>();
  }
  // MakeMap overwrites this, so after a second call it stands for the newer map's grid.
  Grid* grid_ = nullptr;
  // The fixture keeps one reference to each tile, so a use count of 1 means that no map holds it.
  std::shared_ptr<Tile> a_ = std::make_shared<Tile>();
  std::shared_ptr<Tile> b_ = std::make_shared<Tile>();
};

void ExpectNear(Vector3 got, Vector3 want) {
  EXPECT_NEAR(got.x, want.x, 1e-4f);
  EXPECT_NEAR(got.y, want.y, 1e-4f);
  EXPECT_NEAR(got.z, want.z, 1e-4f);
}

}  // namespace

// A step is cell plus gap, here 2.5 × 1.25. Rectangle cell (3, −2) therefore starts at (7.5,
// −2.5), and its centre adds half a cell without the gap: (8.5, −2). Isometric cell (1, 3) starts
// at x = 1.25 · (1 − 3) = −2.5 and y = 1.25 · 0.5 · (1 + 3) = 2.5.
TEST_F(TilemapTest, CellToWorldAndBackForBothLayoutsWithGap) {
  struct Case {
    GridLayout layout;
    Vector3Int cell;
    Vector3 origin, centre;  // local, with cells 2 × 1 and a gap of 0.5 × 0.25
  };
  const Case cases[] = {
      {GridLayout::Rectangle, {0, 0, 0}, {0, 0, 0}, {1, 0.5f, 0}},
      {GridLayout::Rectangle, {3, -2, 0}, {7.5f, -2.5f, 0}, {8.5f, -2, 0}},
      // Isometric: steps along the cell axes are 1.25 cells; x̂ = (1, 0.5), ŷ = (−1, 0.5).
      {GridLayout::Isometric, {0, 0, 0}, {0, 0, 0}, {0, 0.5f, 0}},
      {GridLayout::Isometric, {2, 0, 0}, {2.5f, 1.25f, 0}, {2.5f, 1.75f, 0}},
      {GridLayout::Isometric, {1, 3, 0}, {-2.5f, 2.5f, 0}, {-2.5f, 3, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.layout) * 100 + c.cell.x * 10 + c.cell.y);
    Tilemap* map = MakeMap({2, 1, 0}, {0.5f, 0.25f, 0}, c.layout);
    // Only the grid is moved, so the world results also prove that the parent's position is
    // applied.
    grid_->transform()->SetPosition({10, -4, 0});
    ExpectNear(map->CellToLocal(c.cell), c.origin);
    ExpectNear(map->GetCellCenterLocal(c.cell), c.centre);
    ExpectNear(map->CellToWorld(c.cell), c.origin + Vector3{10, -4, 0});
    ExpectNear(map->GetCellCenterWorld(c.cell), c.centre + Vector3{10, -4, 0});
    EXPECT_EQ(map->WorldToCell(map->GetCellCenterWorld(c.cell)), c.cell);
    EXPECT_EQ(map->WorldToCell(map->CellToWorld(c.cell)), c.cell);  // the origin corner is in its cell
    // The fraction is measured across the cell, not across the step: x = 1 in a cell 2 wide gives
    // 0.5, where the step of 2.5 would give 0.4.
    ExpectNear(map->cellLayout().LocalToCellInterpolated(c.centre),
               {c.cell.x + 0.5f, c.cell.y + 0.5f, 0});
    test_support::ResetWorld();
  }
}

// The step is 1.5, so cell 0 owns [0, 1.5) although its square ends at 1. The last point is
// negative and must round down: −0.2 lies in the gap that follows cell −1, which starts at −1.5.
TEST_F(TilemapTest, PointInAGapBelongsToTheCellBeforeIt) {
  Tilemap* map = MakeMap({1, 1, 0}, {0.5f, 0.5f, 0});
  EXPECT_EQ(map->LocalToCell({1.2f, 0.2f, 0}), (Vector3Int{0, 0, 0}));
  EXPECT_EQ(map->LocalToCell({1.6f, 1.7f, 0}), (Vector3Int{1, 1, 0}));
  EXPECT_EQ(map->LocalToCell({-0.2f, -0.2f, 0}), (Vector3Int{-1, -1, 0}));
}

TEST_F(TilemapTest, BoundsGrowWithTilesAndCompressToThem) {
  Tilemap* map = MakeMap();
  EXPECT_EQ(map->cellBounds(), BoundsInt{});
  map->SetTile({2, 3, 0}, a_);
  EXPECT_EQ(map->cellBounds(), (BoundsInt{{2, 3, 0}, {1, 1, 1}}));
  map->SetTile({-1, 5, 0}, b_);
  // The box spans both tiles: x from −1 to 2 is 4 cells, y from 3 to 5 is 3.
  EXPECT_EQ(map->cellBounds(), (BoundsInt{{-1, 3, 0}, {4, 3, 1}}));
  EXPECT_EQ(map->GetTile({2, 3, 0}), a_);
  EXPECT_EQ(map->GetTile({-1, 5, 0}), b_);
  // Inside the bounds but never set, so bounds alone do not tell whether a cell is filled.
  EXPECT_FALSE(map->HasTile({0, 4, 0}));
  EXPECT_EQ(map->GetUsedTilesCount(), 2);

  // Clearing a cell keeps the bounds until they are compressed.
  map->SetTile({-1, 5, 0}, nullptr);
  EXPECT_EQ(map->cellBounds(), (BoundsInt{{-1, 3, 0}, {4, 3, 1}}));
  map->CompressBounds();
  EXPECT_EQ(map->cellBounds(), (BoundsInt{{2, 3, 0}, {1, 1, 1}}));
  EXPECT_EQ(map->GetTile({2, 3, 0}), a_);
  map->SetTile({2, 3, 0}, nullptr);
  map->CompressBounds();
  EXPECT_EQ(map->cellBounds().volume(), 0);
  EXPECT_EQ(map->GetUsedTilesCount(), 0);
  // The map holds its tiles only while they are placed.
  EXPECT_EQ(a_.use_count(), 1);
}

TEST_F(TilemapTest, FilledTileByTileTheBoundsStayExactAndEveryTileReadsBack) {
  Tilemap* map = MakeMap();
  // Row by row upwards, then a column leftwards: the store grows ahead, the bounds do not.
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 30; ++x) ASSERT_TRUE(map->SetTile({x, y, 0}, (x + y) % 2 ? a_ : b_));
  // The column ends at x = −19, which widens the bounds to −19 … 29, or 49 cells.
  for (int x = -1; x > -20; --x) ASSERT_TRUE(map->SetTile({x, 7, 0}, a_));
  EXPECT_EQ(map->cellBounds(), (BoundsInt{{-19, 0, 0}, {49, 40, 1}}));
  // The count is of filled cells, not of distinct tiles: only two tiles are in use here.
  EXPECT_EQ(map->GetUsedTilesCount(), 30 * 40 + 19);
  // The scan runs two cells past the bounds on all four sides, so a tile misplaced while the store
  // was moved to a larger one would show up there too.
  for (int y = -2; y < 42; ++y)
    for (int x = -21; x < 32; ++x) {
      std::shared_ptr<TileBase> want = x >= 0 && x < 30 && y >= 0 && y < 40 ? ((x + y) % 2 ? a_ : b_)
                                       : (y == 7 && x < 0 && x >= -19) ? a_ : nullptr;
      ASSERT_EQ(map->GetTile({x, y, 0}), want) << x << "," << y;
    }
  EXPECT_FALSE(map->HasTile({31, 41, 0}));  // past the bounds, maybe inside the store
  map->CompressBounds();
  // Compressing also gives up the spare room, so store and bounds coincide.
  EXPECT_EQ(map->storageBounds(), map->cellBounds());
  EXPECT_EQ(map->GetTile({-19, 7, 0}), a_);
}

TEST_F(TilemapTest, ResizeDropsTilesOutsideAndKeepsTheRest) {
  Tilemap* map = MakeMap();
  map->SetTile({0, 0, 0}, a_);
  map->SetTile({4, 4, 0}, b_);
  // A start of −2 and a size of 5 cover −2 … 2, which keeps (0, 0) and drops (4, 4).
  ASSERT_TRUE(map->ResizeBounds({{-2, -2, 0}, {5, 5, 1}}));
  EXPECT_EQ(map->GetTile({0, 0, 0}), a_);
  EXPECT_FALSE(map->HasTile({4, 4, 0}));
  EXPECT_EQ(map->GetUsedTilesCount(), 1);
  EXPECT_EQ(b_.use_count(), 1);
}

TEST_F(TilemapTest, BlockReadRunsXFastestThenYThenZ) {
  Tilemap* map = MakeMap();
  map->SetTile({0, 0, 0}, a_);
  map->SetTile({1, 0, 0}, b_);
  map->SetTile({0, 1, 0}, b_);
  map->SetTile({1, 1, 1}, a_);
  // The index is x + 3y + 6z for this 3 × 2 × 2 block, so (1, 1, 1) lands at 1 + 3 + 6 = 10.
  auto block = map->GetTilesBlock({{0, 0, 0}, {3, 2, 2}});
  ASSERT_EQ(block.size(), 12u);
  std::vector<std::shared_ptr<TileBase>> want(12);
  want[0] = a_;       // (0, 0, 0)
  want[1] = b_;       // (1, 0, 0)
  want[3] = b_;       // (0, 1, 0)
  want[6 + 4] = a_;   // (1, 1, 1)
  EXPECT_EQ(block, want);

  // Writing the block back somewhere else reproduces it; cells outside the old bounds read none.
  Tilemap* copy = MakeMap();
  ASSERT_TRUE(copy->SetTilesBlock({{10, 10, 0}, {3, 2, 2}}, block));
  EXPECT_EQ(copy->GetTilesBlock({{10, 10, 0}, {3, 2, 2}}), want);
  EXPECT_EQ(copy->GetTile({11, 11, 1}), a_);
}

TEST_F(TilemapTest, VersionMovesWithEveryChangeReadersCareAbout) {
  Tilemap* map = MakeMap();
  unsigned long long v = map->version();
  // Takes the current version as the new baseline, so a check covers just the steps since the
  // previous one.
  auto changed = [&] {
    bool moved = map->version() != v;
    v = map->version();
    return moved;
  };
  map->SetTile({0, 0, 0}, a_);
  EXPECT_TRUE(changed());
  map->SetTile({0, 0, 0}, a_);
  EXPECT_FALSE(changed());  // the same tile again
  map->SetTileFlags({0, 0, 0}, TileFlip::FlipX);
  EXPECT_TRUE(changed());
  map->SetColor(Color{1, 0, 0, 1});
  EXPECT_TRUE(changed());
  map->SetTileAnchor({0, 0, 0});
  EXPECT_TRUE(changed());
  // The change is made on the grid, yet the map's own version must move, because the cell size
  // alters where its tiles lie.
  grid_->SetCellSize({2, 2, 0});
  EXPECT_TRUE(changed());
  map->RefreshAllTiles();
  EXPECT_TRUE(changed());
  // Moving the map is not a version change, so a reader that caches world positions has to watch
  // the transform as well.
  map->transform()->SetPosition({1, 0, 0});
  EXPECT_FALSE(changed());
}

TEST_F(TilemapTest, TileDataComesFromTheTileAndTheMapTintsIt) {
  Tilemap* map = MakeMap();
  a_->color = Color{0.5f, 1, 1, 1};
  a_->colliderType = TileColliderType::Grid;
  map->SetTile({1, 1, 0}, a_);
  map->SetColor(Color{1, 0.5f, 1, 1});
  // The colours multiply by channel: 0.5 · 1, then 1 · 0.5.
  EXPECT_EQ(map->GetColor({1, 1, 0}), (Color{0.5f, 0.5f, 1, 1}));
  EXPECT_EQ(map->GetColliderType({1, 1, 0}), TileColliderType::Grid);
  // An empty cell answers with None and a null sprite instead of failing.
  EXPECT_EQ(map->GetColliderType({0, 0, 0}), TileColliderType::None);
  EXPECT_EQ(map->GetSprite({0, 0, 0}), nullptr);
}

TEST_F(TilemapTest, FarApartTilesAreRefusedWithAnErrorNamingTheMap) {
  Tilemap* map = MakeMap();
  ASSERT_TRUE(map->SetTile({0, 0, 0}, a_));
  LogCapture capture;
  // The bounds would have to stretch from (0, 0) to this cell, about 10 billion cells for two
  // tiles.
  EXPECT_FALSE(map->SetTile({100000, 100000, 0}, b_));
  EXPECT_FALSE(map->SetTile({2147483647, 0, 0}, b_));  // the bounds' end would not fit an int
  EXPECT_FALSE(map->ResizeBounds({{0, 0, 0}, {5000, 5000, 1}}));
  // Reading is limited as well: an oversized block comes back empty and logs an error.
  EXPECT_TRUE(map->GetTilesBlock({{-50000, -50000, 0}, {100000, 100000, 1}}).empty());
  EXPECT_EQ(capture.Count(LogType::Error), 4);
  EXPECT_EQ(capture.CountContaining("Tilemap \"Walls\""), 4);
  // The map is as it was.
  EXPECT_EQ(map->cellBounds(), (BoundsInt{{0, 0, 0}, {1, 1, 1}}));
  EXPECT_EQ(map->GetTile({0, 0, 0}), a_);
  // Within the cap, a wide map is fine.
  EXPECT_TRUE(map->SetTile({1999, 1999, 0}, b_));
  // So is a small map at the end of the int range (the store cannot grow ahead past it).
  Tilemap* edge = MakeMap();
  // One below the largest int, so that the exclusive end of the bounds, last + 1, still fits.
  const int last = 2147483646;
  ASSERT_TRUE(edge->SetTile({last, last, 0}, a_));
  ASSERT_TRUE(edge->SetTile({last - 1, last, 0}, b_));
  EXPECT_EQ(edge->cellBounds(), (BoundsInt{{last - 1, last, 0}, {2, 1, 1}}));
  EXPECT_EQ(edge->GetTile({last, last, 0}), a_);
  // Still the four refusals from above: the accepted calls since then logged no error.
  EXPECT_EQ(capture.Count(LogType::Error), 4);
}
