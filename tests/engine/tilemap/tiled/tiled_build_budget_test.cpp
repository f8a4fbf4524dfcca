// The build budget: what a map will cost, estimated from the loaded map before anything is built.
#include "engine/tilemap/tiled/tiled_build_budget.h"

#include <gtest/gtest.h>

#include "engine/tilemap/tiled/tiled_fixture.h"
#include "engine/tilemap/tiled/tiled_map_loader.h"
#include "support/heavy_maps.h"

namespace {

using namespace engine::tiled;

TEST(TiledBuildBudget, CountsWhatTheMapWillCost) {
  tiled_test::TiledFolder folder;
  struct Case {
    const char* what;
    // Fields left out of an expected cost are zero and are still checked, so the candles must have
    // no outline edges and the filled map no lights.
    heavy_maps::MapSpec spec;
    TiledBuildCost expected;
  };
  // Full-tile walls merge: a filled layer's outline is its border, a checkerboard's every side.
  const std::vector<Case> cases = {
      {"filled", heavy_maps::Filled(64), {.tiles = 4096, .outlineEdges = 256, .litCells = 4096}},
      {"checkerboard", heavy_maps::Checkerboard(64), {.tiles = 2048, .outlineEdges = 8192, .litCells = 4096}},
      {"crowded", heavy_maps::Crowded(100, 16),
       {.tiles = 16, .outlineEdges = 6400, .shapePoints = 16 * 396, .litCells = 256}},
      {"candles", heavy_maps::Candles(32), {.tiles = 1024, .litCells = 1024, .lights = 256}},
      {"sliver", heavy_maps::Sliver(), {.tiles = 16, .outlineEdges = 16, .objectPoints = 3, .litCells = 16}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The case name also names the map, which keeps the maps apart in the one folder they share.
    const auto loaded = TiledMapLoader::LoadQuiet(heavy_maps::Write(folder.root(), c.what, c.spec), folder.root());
    ASSERT_TRUE(loaded.ok()) << loaded.error;
    const TiledBuildCost cost = TiledBuildBudget{}.Estimate(*loaded.map);
    EXPECT_EQ(cost.tiles, c.expected.tiles);
    EXPECT_EQ(cost.outlineEdges, c.expected.outlineEdges);
    EXPECT_EQ(cost.shapePoints, c.expected.shapePoints);
    EXPECT_EQ(cost.objectPoints, c.expected.objectPoints);
    EXPECT_EQ(cost.litCells, c.expected.litCells);
    EXPECT_EQ(cost.lights, c.expected.lights);
    // The same for every case, so it is checked here and not listed in the expected costs.
    EXPECT_EQ(cost.picturePixels, 32 * 8);
  }
}

TEST(TiledBuildBudget, AMapPastTheBudgetIsOneLineNamingWhatIsTooLarge) {
  tiled_test::TiledFolder folder;
  TiledBuildBudget budget;
  budget.maxSeconds = 0.01;  // 2 128 tiles' worth
  // The two maps lie on either side of the limit: 32 * 32 = 1024 tiles fit and 64 * 64 = 4096 do
  // not.
  const auto small = TiledMapLoader::LoadQuiet(heavy_maps::Write(folder.root(), "small", heavy_maps::Filled(32)), folder.root());
  const auto big = TiledMapLoader::LoadQuiet(heavy_maps::Write(folder.root(), "big", heavy_maps::Filled(64)), folder.root());
  ASSERT_TRUE(small.ok() && big.ok());
  // An empty string means the map may be built; otherwise the string is the reason for refusing
  // it.
  EXPECT_EQ(budget.Check(*small.map), "");
  const std::string refusal = budget.Check(*big.map);
  // rfind with position 0 can match only at the start, so this checks the beginning of the message
  // and leaves open what follows the tile count.
  EXPECT_EQ(refusal.rfind("Tiled map " + big.map->path.string() + ": too large to build: 4096 tiles with pictures", 0), 0u)
      << refusal;
  EXPECT_EQ(refusal.find('\n'), std::string::npos);
}

}  // namespace
