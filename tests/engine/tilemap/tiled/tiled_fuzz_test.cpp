// Mutated maps: whatever the bytes, the loader answers a map or one error line, quickly; a map
// it answers is refused by the build budget with one line, or builds and plays 30 frames. And
// maps heavy to build (whole layers of walls, checkerboards, crowded tiles, slivers) do the same.
#include <gtest/gtest.h>

#include <random>

#include "engine/core/debug.h"
#include "engine/core/player_loop.h"
#include "engine/physics/physics2d.h"
#include "engine/tilemap/tiled/tiled_build_budget.h"
#include "engine/render/texture.h"
#include "engine/tilemap/tiled/tiled_fixture.h"
#include "engine/tilemap/tiled/tiled_map_loader.h"
#include "engine/tilemap/tiled/tiled_tilemap_builder.h"
#include "support/clean_world.h"
#include "support/heavy_maps.h"

namespace {

using namespace engine::tiled;
using namespace tiled_test;

// Refused by the budget with one line naming the file, or built and played for 30 frames.
void BuildAndPlay(const TiledMap& map) {
  // An empty string means the budget accepts the map, so Build is reached only for maps that
  // passed. A failed ASSERT in this helper returns from the helper alone, and the calling test
  // still goes on to its ResetWorld.
  const std::string refusal = TiledBuildBudget{}.Check(map);
  if (!refusal.empty()) {
    // Searching backwards from position 0 can match only at the start, so this tests that the line
    // begins with the prefix.
    ASSERT_EQ(refusal.rfind("Tiled map " + map.path.string() + ": ", 0), 0u) << refusal;
    ASSERT_EQ(refusal.find('\n'), std::string::npos);
    return;
  }
  const TiledBuild build = TiledTilemapBuilder::Build(map);
  // A tile beyond its picture is refused with its error.
  ASSERT_TRUE(build.ok() || !build.error.empty());
  // A refused build skips the loop. The build object stays in scope until the thirtieth frame has
  // run.
  for (int frame = 0; build.ok() && frame < 30; ++frame) engine::PlayerLoop::RunFrame();
}

// The text is a copy, so the seed stays whole. The generator is a reference, so each call carries
// on its sequence.
std::string Mutate(std::string text, std::mt19937& rng) {
  // Gives an index from 0 to n - 1. Zero is handled apart, because n - 1 would wrap round to the
  // largest size_t.
  auto pick = [&](size_t n) { return n == 0 ? size_t{0} : std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
  // Numbers that are negative, pass 32 bits or pass the range of float (1e39), beside marks that
  // unbalance XML or JSON, and climbing or absolute paths.
  static const char* kInserts[] = {"-1", "0", "99999999999", "4294967295", "1e39", "nan", "\"", "<", ">", ",", "=",
                                   "../", "/etc/passwd", "[", "{", "}", "]", "\"zstd\"", "\"gzip\"", "A", "===="};
  const int edits = 1 + static_cast<int>(pick(2));
  // A cut at position 0 leaves no text, and a second edit would then have no character to change.
  for (int e = 0; e < edits && !text.empty(); ++e) {
    const size_t at = pick(text.size());
    // Of ten draws, three overwrite a byte, two erase up to 4 bytes, two copy up to 32 bytes to
    // another place, two insert a token and one cuts off the end.
    const size_t kind = pick(10);
    if (kind < 3) {
      text[at] = static_cast<char>(pick(256));
    } else if (kind < 5) {
      text.erase(at, 1 + pick(4));
    } else if (kind < 7) {
      text.insert(at, text.substr(pick(text.size()), 1 + pick(32)));
    } else if (kind < 9) {
      text.insert(at, kInserts[pick(std::size(kInserts))]);
    } else {
      text.resize(at);
    }
  }
  return text;
}

TEST(TiledFuzz, MutatedMapsGiveAMapOrAnError) {
  test_support::ResetWorld();
  engine::Physics2D::Install();
  engine::LogCapture log;
  TiledFolder folder;
  engine::Texture2D picture(16, 16);
  ASSERT_TRUE(picture.SavePNG((folder.root() / "tiles.png").string()));
  // Tile 1 of this set carries an ellipse, and the set starts at gid 5, so cells with gid 6 bring
  // a collision shape into the build.
  folder.Write("sets/walls.tsx",
               "<tileset name=\"walls\" tilewidth=\"8\" tileheight=\"8\" tilecount=\"4\" columns=\"2\">"
               "<image source=\"../tiles.png\" width=\"16\" height=\"16\"/><tile id=\"1\"><objectgroup>"
               "<object id=\"1\" x=\"0\" y=\"0\" width=\"8\" height=\"8\"><ellipse/></object></objectgroup></tile></tileset>");
  // A turned rectangle, a triangle, an open line, a sliver 0.1 wide and 640 long, and a ten-point
  // polygon that crosses itself.
  const std::string objects =
      "<objectgroup id=\"3\" name=\"o\"><object id=\"1\" x=\"1\" y=\"2\" width=\"3\" height=\"4\" rotation=\"30\"/>"
      "<object id=\"2\" x=\"0\" y=\"0\"><polygon points=\"0,0 8,0 8,8\"/></object>"
      "<object id=\"3\" x=\"0\" y=\"0\"><polyline points=\"0,0 4,4 8,0\"/></object>"
      "<object id=\"4\" x=\"0\" y=\"0\"><polygon points=\"0,0 0.1,0 0,640\"/></object>"
      "<object id=\"5\" x=\"0\" y=\"0\"><polygon points=\"0,0 8,8 8,0 0,4 4,9 1,1 7,2 3,3 0,8 5,5\"/></object>"
      "</objectgroup>";
  const std::string sets = "<tileset firstgid=\"1\" name=\"t\" tilewidth=\"8\" tileheight=\"8\" tilecount=\"4\" "
                           "columns=\"2\"><image source=\"tiles.png\" width=\"16\" height=\"16\"/></tileset>"
                           "<tileset firstgid=\"5\" source=\"sets/walls.tsx\"/>";
  // Six cells for 3 × 2: an empty one, three plain gids and two with flip bits. Gid 8 is the last
  // of the second set, which covers 5 to 8.
  const std::vector<uint32_t> gids = {1, 2 | kTiledFlipHorizontal, 5, 0, 6, 8 | kTiledFlipDiagonal};
  const std::vector<std::string> seeds = {
      TmxMap(3, 2, TmxData(gids, "csv", ""), objects, "orthogonal", sets),
      TmxMap(3, 2, TmxData(gids, "base64", "zlib"), objects, "isometric", sets),
      TmxMap(3, 2, TmxData(gids, "base64", "zstd"), "", "orthogonal", sets),
      JsonMap(3, 2, JsonData(gids, "csv", ""), R"(, {"type": "objectgroup", "objects": [{"id": 1, "x": 1, "y": 1,
          "polygon": [{"x": 0, "y": 0}, {"x": 4, "y": 0}, {"x": 0, "y": 4}]}]})"),
      JsonMap(3, 2, JsonData(gids, "base64", "gzip"), "", "isometric",
              R"({"firstgid": 1, "source": "sets/walls.tsx"}, {"firstgid": 9, "name": "b", "tilewidth": 8,
                  "tileheight": 8, "tilecount": 4, "columns": 2, "image": "tiles.png", "imagewidth": 16, "imageheight": 16})"),
  };
  // Low caps keep a mutated size or stream from costing much time: 4096 cells, and 65536 bytes for
  // the file and for unpacked data.
  TiledLimits limits;
  limits.maxCells = 4096;
  limits.maxDecompressedBytes = 1 << 16;
  limits.maxFileBytes = 1 << 16;
  limits.maxObjects = 256;
  std::mt19937 rng(19);
  int maps = 0, errors = 0;
  for (int i = 0; i < 800; ++i) {
    const std::string& seed = seeds[static_cast<size_t>(i) % seeds.size()];
    // Five seeds against two extensions: seed 0 is written as .tmx at i = 0 and as .tmj at i = 5,
    // so each parser is also given the other format.
    const auto file = folder.Write(i % 2 ? "fuzz.tmj" : "fuzz.tmx", Mutate(seed, rng));
    const TiledLoadResult r = TiledMapLoader::LoadQuiet(file, folder.root(), limits);
    if (!r.ok()) {
      ++errors;
      ASSERT_EQ(r.error.rfind("Tiled map " + file.string() + ": ", 0), 0u) << r.error;
      continue;
    }
    ++maps;
    for (const TiledLayer& layer : r.map->layers) {
      if (layer.kind != TiledLayer::Kind::Tiles) continue;
      // Widening before the multiplication keeps the product from overflowing int.
      ASSERT_EQ(layer.gids.size(), static_cast<size_t>(layer.width) * layer.height);
      // A cell whose masked gid is 0 is empty even with flip bits set. Any other cell must find
      // its tile set, since the builder runs on this map next.
      for (uint32_t g : layer.gids) ASSERT_TRUE((g & kTiledGidMask) == 0 || r.map->TileSetFor(g) != nullptr);
    }
    BuildAndPlay(*r.map);
    test_support::ResetWorld();
  }
  // Both outcomes must occur, or one half of the loop's checks would never have run.
  EXPECT_GT(maps, 0);
  EXPECT_GT(errors, 0);
  test_support::ResetWorld();
}

TEST(TiledFuzz, HeavyMapsAreRefusedOrBuildAndPlay) {
  test_support::ResetWorld();
  engine::Physics2D::Install();
  engine::LogCapture log;
  TiledFolder folder;
  struct Case {
    const char* name;
    heavy_maps::MapSpec spec;
    bool refused;
  };
  // The same checkerboard passes at 256 and is refused at 1024, which places the budget's bound
  // between the two.
  const std::vector<Case> cases = {
      {"filled", heavy_maps::Filled(256), false},         {"checker", heavy_maps::Checkerboard(256), false},
      {"crowded", heavy_maps::Crowded(60000, 16), true}, {"big-checker", heavy_maps::Checkerboard(1024), true},
      {"candles", heavy_maps::Candles(128), false},       {"sliver", heavy_maps::Sliver(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // No limits are passed, so the loader's defaults apply and must let each map in. A refusal may
    // come only from the build budget.
    const auto loaded = TiledMapLoader::LoadQuiet(heavy_maps::Write(folder.root(), c.name, c.spec), folder.root());
    ASSERT_TRUE(loaded.ok()) << loaded.error;
    // BuildAndPlay accepts either outcome, so the expected one is checked here first.
    EXPECT_EQ(!TiledBuildBudget{}.Check(*loaded.map).empty(), c.refused);
    BuildAndPlay(*loaded.map);
    test_support::ResetWorld();
  }
  // The capture spans all the cases, so the count of 1 also rules out a warning repeated on later
  // frames.
  EXPECT_EQ(log.CountContaining("of 'Sliver' are degenerate"), 1) << "the sliver is a warning naming it";
}

}  // namespace
