/*
 * Checks how TiledTilemapBuilder turns a loaded map into engine objects: a root with a Grid, a
 * Tilemap for each tile layer, and colliders for shapes. Each test writes a picture and a map,
 * loads it through the real loader and builds it, then compares cells, sprites and outlines with
 * hand-made numbers. Much of this concerns the change of axes, because Tiled counts rows and
 * pixels downwards while the engine's y points up. The last two tests check refusals. The world is
 * reset around each test, since a build leaves objects in it.
 */
#include "engine/tilemap/tiled/tiled_tilemap_builder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/physics/edge_collider2d.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/tilemap/grid.h"
#include "engine/tilemap/tile.h"
#include "engine/tilemap/tilemap.h"
#include "engine/tilemap/tilemap_collider2d.h"
#include "engine/tilemap/tilemap_renderer.h"
#include "engine/tilemap/tiled/tiled_fixture.h"
#include "engine/tilemap/tiled/tiled_map_loader.h"
#include "support/clean_world.h"

namespace {

using namespace engine;
using namespace engine::tiled;
using namespace tiled_test;

// A 16 × 16 picture of four 8 × 8 tiles: red top left, green top right, blue bottom left,
// white bottom right (as the editor numbers them: 0, 1, 2, 3).
void WriteTiles(const TiledFolder& folder, const std::string& name = "tiles.png") {
  Texture2D tex(16, 16);
  const Color colors[4] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}};
  // Texture rows count from the bottom, so y below 8 picks the blue and white pair, which are
  // tiles 2 and 3 in the editor.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) tex.SetPixel(x, y, colors[(y < 8 ? 2 : 0) + (x < 8 ? 0 : 1)]);
  // An ASSERT in a helper leaves only the helper. The calling test goes on with the failure
  // recorded.
  ASSERT_TRUE(tex.SavePNG((folder.root() / name).string()));
}

// Only local tile 3, gid 4, has a collision shape: its lower half. Tests choose between gid 4 and
// the others to get a solid or an empty tile.
const std::string kTileSet =
    "<tileset firstgid=\"1\" name=\"tiles\" tilewidth=\"8\" tileheight=\"8\" tilecount=\"4\" columns=\"2\">\n"
    " <image source=\"tiles.png\" width=\"16\" height=\"16\"/>\n"
    " <tile id=\"3\"><objectgroup><object id=\"1\" x=\"0\" y=\"4\" width=\"8\" height=\"4\"/></objectgroup></tile>\n"
    "</tileset>\n";

class TiledBuilderTest : public ::testing::Test {
 protected:
  // Resetting before as well as after keeps a test independent of objects left by anything that
  // ran earlier in the same process.
  void SetUp() override { test_support::ResetWorld(); }
  void TearDown() override { test_support::ResetWorld(); }

  TiledMap Load(const std::string& name, const std::string& text) {
    const auto r = TiledMapLoader::Load(folder.Write(name, text), folder.root());
    EXPECT_TRUE(r.ok()) << r.error;
    // The result is local, so the map is returned by value. After a failed load the test goes on
    // with an empty map, and the failure is already recorded.
    return r.ok() ? *r.map : TiledMap{};
  }
  // GoogleTest makes a new fixture object for each test, so each has its own folder, which lasts
  // until after TearDown.
  TiledFolder folder;
};

// An L: the editor's top row holds one tile, its bottom row three.
TEST_F(TiledBuilderTest, TopRowBecomesTheHighestRowOfAnLShapedMap) {
  // Needed before Build, which reads the picture; the loader only records its path.
  WriteTiles(folder);
  // Rows as the editor writes them: 1, 0, 0 above 3, 3, 3. In a map of height 2 the first row
  // becomes engine y = 1.
  const TiledMap map = Load("l.tmx", TmxMap(3, 2, TmxData({1, 0, 0, 3, 3, 3}, "csv", ""), "", "orthogonal", kTileSet));
  const TiledBuild build = TiledTilemapBuilder::Build(map);
  ASSERT_TRUE(build.ok()) << build.error;
  ASSERT_EQ(build.tilemaps.size(), 1u);
  const Tilemap& tm = *build.tilemaps[0];
  EXPECT_EQ(tm.GetUsedTilesCount(), 4);
  EXPECT_TRUE(tm.HasTile({0, 1, 0}));
  EXPECT_FALSE(tm.HasTile({1, 1, 0}));
  EXPECT_FALSE(tm.HasTile({2, 1, 0}));
  for (int x = 0; x < 3; ++x) EXPECT_TRUE(tm.HasTile({x, 0, 0}));
  EXPECT_EQ(tm.GetCellCenterWorld({0, 1, 0}), (Vector3{0.5f, 1.5f, 0}));
  EXPECT_EQ(build.localBounds, (Rect{0, 0, 3, 2}));
  // The top cell shows the picture's top-left tile (red), the others its bottom-left one (blue).
  const auto top = tm.GetSprite({0, 1, 0});
  ASSERT_TRUE(top);
  // The top-left tile starts at y = 8 because sprite rectangles count from the bottom of the
  // 16-pixel picture.
  EXPECT_EQ(top->rect(), (Rect{0, 8, 8, 8}));
  // Adding 4 samples the middle of the tile, away from its neighbours' colours.
  EXPECT_EQ(top->texture()->GetPixel32(int(top->rect().x) + 4, int(top->rect().y) + 4), (Color32{255, 0, 0, 255}));
  // 8 pixels per unit make an 8-pixel tile exactly one cell wide, and the pivot (4, 4) puts its
  // middle on the cell's centre.
  EXPECT_EQ(top->pixelsPerUnit(), 8.0f);
  EXPECT_EQ(top->pivot(), (Vector2{4, 4}));
  const auto bottom = tm.GetSprite({2, 0, 0});
  EXPECT_EQ(bottom->texture()->GetPixel32(int(bottom->rect().x) + 4, int(bottom->rect().y) + 4),
            (Color32{0, 0, 255, 255}));
  EXPECT_EQ(build.root->GetComponent<Grid>()->cellSize(), (Vector3{1, 1, 0}));
}

TEST_F(TiledBuilderTest, FlipBitsBecomeTileFlips) {
  WriteTiles(folder);
  const uint32_t h = kTiledFlipHorizontal, v = kTiledFlipVertical, d = kTiledFlipDiagonal;
  // One cell for each case, in order: horizontal, vertical, diagonal with horizontal, and both
  // straight flips, which together are a half turn.
  const TiledMap map = Load("f.tmx", TmxMap(4, 1, TmxData({1 | h, 1 | v, 1 | d | h, 1 | h | v}, "base64", "zstd"), "",
                                            "orthogonal", kTileSet));
  const TiledBuild build = TiledTilemapBuilder::Build(map);
  ASSERT_TRUE(build.ok()) << build.error;
  const Tilemap& tm = *build.tilemaps[0];
  EXPECT_EQ(tm.GetTileFlags({0, 0, 0}), TileFlip::FlipX);
  EXPECT_EQ(tm.GetTileFlags({1, 0, 0}), TileFlip::FlipY);
  // Diagonal and horizontal: the editor's quarter turn clockwise.
  EXPECT_EQ(tm.GetTileFlags({2, 0, 0}), TileFlip::Transpose | TileFlip::FlipY);
  // Up becomes right, which is a clockwise quarter turn with y pointing up.
  EXPECT_EQ(TileFlip::Apply({0, 1}, tm.GetTileFlags({2, 0, 0})), (Vector2{1, 0}));
  EXPECT_EQ(tm.GetTileFlags({3, 0, 0}), TileFlip::FlipX | TileFlip::FlipY);
  EXPECT_EQ(tm.GetSprite({2, 0, 0}), tm.GetSprite({0, 0, 0}));  // one sprite per tile, flips apart
}

TEST_F(TiledBuilderTest, CollisionShapesBecomeSpriteOutlinesAndTheLayerCollider) {
  WriteTiles(folder);
  const std::string layers =
      " <layer id=\"2\" name=\"floor\" width=\"2\" height=\"1\"><data encoding=\"csv\">1,2</data></layer>\n";
  // The first layer holds gid 4, the tile with a shape; the second uses gids 1 and 2, which have
  // none.
  const TiledMap map = Load("c.tmx", TmxMap(2, 1, TmxData({4, 0}, "csv", ""), layers, "orthogonal", kTileSet));
  const TiledBuild build = TiledTilemapBuilder::Build(map);
  ASSERT_TRUE(build.ok()) << build.error;
  ASSERT_EQ(build.tilemaps.size(), 2u);
  const auto solid = build.tilemaps[0]->GetSprite({0, 0, 0});
  // Tile pixels run down from the top, so y = 4 is the centre line, 0, and y = 8 is (4 - 8) / 8 =
  // -0.5.
  ASSERT_EQ(solid->physicsShape().size(), 1u);
  // The tile's lower half, in units about its centre, counter-clockwise.
  EXPECT_EQ(solid->physicsShape()[0],
            (std::vector<Vector2>{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0}, {-0.5f, 0}}));
  EXPECT_EQ(build.tilemaps[0]->GetColliderType({0, 0, 0}), TileColliderType::Sprite);
  EXPECT_NE(build.tilemaps[0]->GetComponent<TilemapCollider2D>(), nullptr);
  // Tiles without collision shapes have no outline and their layer no collider.
  EXPECT_TRUE(build.tilemaps[1]->GetSprite({0, 0, 0})->physicsShape().empty());
  EXPECT_EQ(build.tilemaps[1]->GetColliderType({0, 0, 0}), TileColliderType::None);
  EXPECT_EQ(build.tilemaps[1]->GetComponent<TilemapCollider2D>(), nullptr);
  // The second layer gets order 1, so it is drawn over the first.
  EXPECT_EQ(build.tilemaps[1]->GetComponent<TilemapRenderer>()->sortingOrder, 1);
}

TEST_F(TiledBuilderTest, ObjectPolygonsAndPolylinesBecomeColliders) {
  WriteTiles(folder);
  // The offset of 8 pixels is one unit. The third object is a point, which has no outline to
  // collide with.
  const std::string objects =
      " <objectgroup id=\"2\" name=\"walls\" offsetx=\"8\">\n"
      "  <object id=\"1\" name=\"ramp\" x=\"0\" y=\"0\"><polygon points=\"0,0 8,0 8,8\"/></object>\n"
      "  <object id=\"2\" x=\"0\" y=\"16\"><polyline points=\"0,0 16,-8\"/></object>\n"
      "  <object id=\"3\" x=\"4\" y=\"4\"><point/></object>\n"
      " </objectgroup>\n";
  const TiledMap map = Load("o.tmx", TmxMap(3, 2, TmxData({0, 0, 0, 0, 0, 0}, "csv", ""), objects, "orthogonal", kTileSet));
  const TiledBuild build = TiledTilemapBuilder::Build(map);
  ASSERT_TRUE(build.ok()) << build.error;
  // Three objects but two colliders: the point makes none. They come in the order of the objects.
  ASSERT_EQ(build.colliders.size(), 2u);
  auto* polygon = dynamic_cast<PolygonCollider2D*>(build.colliders[0]);
  ASSERT_NE(polygon, nullptr);
  EXPECT_EQ(polygon->gameObject()->name, "ramp");
  // y turned up (the map's top edge at y = 2), counter-clockwise, the layer moved by its offset.
  EXPECT_EQ(polygon->GetPath(0), (std::vector<Vector2>{{1, 1}, {1, 2}, {0, 2}}));
  // The layer's offset goes into the transform, so the path above stays in unshifted coordinates.
  // Pixel (8, 8) became (1, 1): 8 / 8 across and 2 - 8 / 8 up. Turning y over reverses the
  // winding, so the points are listed backwards to stay counter-clockwise.
  EXPECT_EQ(polygon->transform()->position(), (Vector3{1, 0, 0}));
  auto* edge = dynamic_cast<EdgeCollider2D*>(build.colliders[1]);
  ASSERT_NE(edge, nullptr);
  // An open line keeps its order. It starts at (0, 16), the bottom edge, and its second point (16,
  // 8) becomes (2, 1).
  EXPECT_EQ(edge->points(), (std::vector<Vector2>{{0, 0}, {2, 1}}));
}

// Cells and object points agree on an isometric map, and the editor's top corner is the top.
TEST_F(TiledBuilderTest, IsometricCellsAndPointsAgree) {
  WriteTiles(folder);
  std::string text = TmxMap(2, 3, TmxData({1, 0, 0, 0, 0, 4}, "csv", ""), "", "isometric", kTileSet);
  // Including infinite in the search finds the map's own attribute and not the tile set's. Only
  // the 14 characters of tileheight are replaced, which leaves 8 × 4 diamonds with 8 × 8 pictures.
  text.replace(text.find("tileheight=\"8\" infinite"), 14, "tileheight=\"4\"");
  const TiledMap map = Load("iso.tmx", text);
  const CellLayout layout = TiledTilemapBuilder::Layout(map);
  EXPECT_EQ(layout.layout, GridLayout::Isometric);
  EXPECT_EQ(layout.cellSize, (Vector3{1, 0.5f, 0}));
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 2; ++x) {
      // On an isometric map, object coordinates use the tile height as the unit on both axes, so a
      // cell is 4 × 4 object pixels and its centre is at x + 0.5 and y + 0.5 times 4.
      const Vector2 centre = TiledTilemapBuilder::PixelToLocal(map, {(x + 0.5f) * 4, (y + 0.5f) * 4});
      const Vector3 cell = layout.GetCellCenterLocal(TiledTilemapBuilder::EngineCell(map, x, y));
      EXPECT_NEAR(centre.x, cell.x, 1e-5f);
      EXPECT_NEAR(centre.y, cell.y, 1e-5f);
    }
  const TiledBuild build = TiledTilemapBuilder::Build(map);
  ASSERT_TRUE(build.ok()) << build.error;
  // Object pixel (0, 0) is the map's top corner and has to touch the upper edge of the bounds.
  const Vector2 top = TiledTilemapBuilder::PixelToLocal(map, {0, 0});
  EXPECT_NEAR(top.y, build.localBounds.yMax(), 1e-5f);
  // Editor cell (0, 0) is the diamond at the top; (1, 2) the one at the bottom.
  EXPECT_TRUE(build.tilemaps[0]->HasTile(TiledTilemapBuilder::EngineCell(map, 0, 0)));
  EXPECT_TRUE(build.tilemaps[0]->HasTile(TiledTilemapBuilder::EngineCell(map, 1, 2)));
  // The 8 × 8 picture stands on its 8 × 4 diamond's bottom corner: the diamond's centre is 2
  // pixels above the picture's bottom edge.
  EXPECT_EQ(build.tilemaps[0]->GetSprite(TiledTilemapBuilder::EngineCell(map, 0, 0))->pivot(), (Vector2{4, 2}));
  EXPECT_GT(build.tilemaps[0]->GetCellCenterLocal(TiledTilemapBuilder::EngineCell(map, 0, 0)).y,
            build.tilemaps[0]->GetCellCenterLocal(TiledTilemapBuilder::EngineCell(map, 1, 2)).y);
}

TEST_F(TiledBuilderTest, AMissingPictureMakesNothing) {
  // No picture is written here. Loading still succeeds, and only the build can notice the gap.
  const TiledMap map = Load("m.tmx", TmxMap(1, 1, TmxData({1}, "csv", ""), "", "orthogonal", kTileSet));
  // Created after the load, so it captures the build's messages.
  LogCapture log;
  const TiledBuild build = TiledTilemapBuilder::Build(map);
  EXPECT_FALSE(build.ok());
  EXPECT_NE(build.error.find("tiles.png"), std::string::npos) << build.error;
  EXPECT_NE(build.error.find("m.tmx"), std::string::npos) << build.error;
  EXPECT_TRUE(log.Contains(build.error));
  // A refused build must not leave a half-made root object in the world.
  EXPECT_EQ(GameObject::Find("Tiled map m"), nullptr);
}

TEST_F(TiledBuilderTest, APictureLargerThanATextureIsRefusedBeforeDecoding) {
  // One pixel high, so a picture of the largest allowed width stays cheap to make and save.
  Texture2D wide(Texture::kMaxSize, 1);
  ASSERT_TRUE(wide.SavePNG((folder.root() / "tiles.png").string()));
  // Widen the header's width field past the largest texture side.
  std::string png;
  {
    // The inner block closes the file before it is written again below.
    std::ifstream in(folder.root() / "tiles.png", std::ios::binary);
    png.assign(std::istreambuf_iterator<char>(in), {});
  }
  // A PNG stores its width as four bytes from offset 16, highest first. 16385 is 0x4001, so only
  // the last two bytes change, to 0x40 and 0x01. The header's checksum is left as it was, so the
  // size has to be refused before a decoder gets to complain about the damaged header.
  png[18] = static_cast<char>((Texture::kMaxSize + 1) >> 8), png[19] = static_cast<char>((Texture::kMaxSize + 1) & 0xFF);
  folder.Write("tiles.png", png);
  const TiledMap map = Load("w.tmx", TmxMap(1, 1, TmxData({1}, "csv", ""), "", "orthogonal", kTileSet));
  LogCapture log;
  const TiledBuild build = TiledTilemapBuilder::Build(map);
  EXPECT_FALSE(build.ok());
  EXPECT_NE(build.error.find("is 16385 × 1 pixels"), std::string::npos) << build.error;
  EXPECT_EQ(log.Count(LogType::Error), 1);
}

}  // namespace
