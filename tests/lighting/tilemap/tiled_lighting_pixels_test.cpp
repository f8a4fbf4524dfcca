// Maps saved by the Tiled editor, built into engine tile maps and lit: their shadows lie where
// the engine draws their tiles, and every tile's sprite mask shows its picture.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/render/render_texture.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/tilemap/tiled/tiled_map_loader.h"
#include "engine/tilemap/tiled/tiled_tilemap_builder.h"
#include "engine/tilemap/tilemap.h"
#include "lighting/buffer/lighting_buffer_base.h"
#include "lighting/source/light_fixture.h"
#include "lighting/tilemap/lighting_tilemap_tiled.h"

namespace {

namespace fs = std::filesystem;
using engine::Vector2;
using engine::Vector3Int;
using engine::tiled::TiledBuild;
using light_test::LightTest;
using Map = LightingTilemapCollider2D;

// A folder of its own below the temporary directory, removed afterwards.
class Folder {
 public:
  Folder() : root_(fs::temp_directory_path() / ("shadeball-lit-tiled-" + std::to_string(std::random_device{}()))) {
    fs::create_directories(root_);
  }
  ~Folder() {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  fs::path Write(const std::string& name, const std::string& text) const {
    std::ofstream(root_ / name) << text;
    return root_ / name;
  }
  const fs::path& root() const { return root_; }

 private:
  fs::path root_;
};

// Two tiles side by side, each w × h pixels: the first opaque in its left half only, the
// second opaque all over.
void WritePicture(const Folder& folder, const std::string& name, int w, int h) {
  engine::Texture2D picture(2 * w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < 2 * w; ++x)
      picture.SetPixel(x, y, x < w / 2 || x >= w ? engine::Color::white() : engine::Color{1, 1, 1, 0});
  ASSERT_TRUE(picture.SavePNG((folder.root() / name).string()));
}

std::string TileSet(int firstGid, const std::string& image, int w, int h) {
  return " <tileset firstgid=\"" + std::to_string(firstGid) + "\" name=\"" + image + "\" tilewidth=\"" +
         std::to_string(w) + "\" tileheight=\"" + std::to_string(h) + "\" tilecount=\"2\" columns=\"2\">\n" +
         "  <image source=\"" + image + "\" width=\"" + std::to_string(2 * w) + "\" height=\"" + std::to_string(h) +
         "\"/>\n </tileset>\n";
}

// A map of one CSV layer, rows from the top as the editor lists them.
std::string Tmx(const std::string& orientation, int width, int height, int tw, int th, const std::string& tileSets,
                const std::string& csv) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.10\" orientation=\"" + orientation +
         "\" renderorder=\"right-down\" width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) +
         "\" tilewidth=\"" + std::to_string(tw) + "\" tileheight=\"" + std::to_string(th) + "\" infinite=\"0\">\n" +
         tileSets + " <layer id=\"1\" name=\"walls\" width=\"" + std::to_string(width) + "\" height=\"" +
         std::to_string(height) + "\">\n  <data encoding=\"csv\">\n" + csv + "\n</data>\n </layer>\n</map>\n";
}

class TiledLightingPixels : public LightTest {
 protected:
  void SetUp() override {
    LightTest::SetUp();
    Lighting2D::lightingSourceSettings.fixedLightTextureSize = LightingSourceTextureSize::px128;
    Lighting2D::atlasSettings.lightingSpriteAtlas = false;  // the isometric masks draw without it
    MainCamera();
  }

  TiledBuild Build(const std::string& file, const std::string& text, float pixelsPerUnit = 0) {
    const auto loaded = engine::tiled::TiledMapLoader::Load(folder.Write(file, text), folder.root());
    EXPECT_TRUE(loaded.ok()) << loaded.error;
    if (!loaded.ok()) return {};
    map = *loaded.map;
    engine::tiled::TiledBuildOptions options;
    options.pixelsPerUnit = pixelsPerUnit;
    options.colliders = false;
    TiledBuild build = engine::tiled::TiledTilemapBuilder::Build(*loaded.map, options);
    EXPECT_TRUE(build.ok()) << build.error;
    return build;
  }

  // The light's buffer after its redraw, as grey levels at world points.
  struct Levels {
    std::vector<int> levels;
    Vector2 light;
    float size;
    int At(Vector2 p) const {
      const int i = static_cast<int>((p.x - light.x + size) / (2 * size) * 128);
      const int j = static_cast<int>((p.y - light.y + size) / (2 * size) * 128);
      return i < 0 || j < 0 || i >= 128 || j >= 128 ? -1 : levels[j * 128 + i];
    }
  };
  // A flat white light sprite: the buffer shows shadows and masks alone.
  Levels Buffer(Vector2 at, float size) {
    LightingSource2D* light = Light({at.x, at.y, 0}, size);
    auto white = std::make_shared<engine::Texture2D>(4, 4);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) white->SetPixel(x, y, engine::Color::white());
    light->lightSprite = LightSprite::Custom;
    light->sprite = engine::Sprite::Create(white, {0, 0, 4, 4});
    RunFrames(2);
    Levels out{{}, at, size};
    if (light->buffer && light->buffer->renderTexture)
      for (const engine::Color& c : light->buffer->renderTexture->ReadColors())
        out.levels.push_back(static_cast<int>(std::lround(c.r * 255)));
    EXPECT_EQ(out.levels.size(), 128u * 128u);
    return out;
  }

  static Vector2 Centre(const engine::Tilemap& tilemap, Vector3Int cell) {
    const engine::Vector3 c = tilemap.GetCellCenterWorld(cell);
    return {c.x, c.y};
  }

  Folder folder;
  engine::tiled::TiledMap map;  // the last one built
};

// An L of four solid tiles, the editor's top row holding only its first: shadows fall where the
// engine draws the tiles, on a map moved away from the origin with cells 2 units wide.
TEST_F(TiledLightingPixels, AnOrthogonalMapsShadowsLieUnderItsTiles) {
  WritePicture(folder, "walls.png", 8, 8);
  TiledBuild build = Build("l.tmx", Tmx("orthogonal", 3, 2, 8, 8, TileSet(1, "walls.png", 8, 8), "2,0,0,\n2,2,2"), 4);
  ASSERT_EQ(build.tilemaps.size(), 1u);
  build.root->transform()->SetPosition({1, -1, 0});
  LightingTilemapTiled::Settings settings;
  settings.maskType = Map::MaskType::None;
  const std::vector<Map*> lit = LightingTilemapTiled::Light(build, settings);
  ASSERT_EQ(lit.size(), 1u);
  EXPECT_EQ(lit[0]->mapType, Map::MapType::SuperTilemapEditor);
  const engine::Tilemap& tilemap = *build.tilemaps[0];
  // The editor's top row is the engine's row 1; its cells are 2 units wide.
  ASSERT_TRUE(tilemap.HasTile({0, 1, 0}));
  ASSERT_FALSE(tilemap.HasTile({1, 1, 0}));
  const Levels buffer = Buffer({9, 5}, 8);  // above and to the right of the L
  for (Vector3Int cell : {Vector3Int{0, 1}, Vector3Int{0, 0}, Vector3Int{1, 0}, Vector3Int{2, 0}}) {
    const Vector2 c = Centre(tilemap, cell);
    EXPECT_LT(buffer.At(c), 30) << "under the tile of cell " << cell.x << ", " << cell.y;
  }
  for (Vector3Int cell : {Vector3Int{1, 1}, Vector3Int{2, 1}}) {
    const Vector2 c = Centre(tilemap, cell);
    EXPECT_GT(buffer.At(c), 200) << "the empty cell " << cell.x << ", " << cell.y << " in front of the L";
  }
}

// Three tiles from two tile-set pictures, each opaque in its left half: every tile's mask shows
// its picture over its whole cell (2 units), whatever an earlier pass left in the shared scale.
TEST_F(TiledLightingPixels, EveryTilesSpriteMaskShowsItsPicture) {
  WritePicture(folder, "walls.png", 8, 8);
  WritePicture(folder, "stones.png", 8, 8);
  TiledBuild build = Build("row.tmx",
                           Tmx("orthogonal", 3, 1, 8, 8, TileSet(1, "walls.png", 8, 8) + TileSet(3, "stones.png", 8, 8),
                               "1,3,1"),
                           4);
  const std::vector<Map*> lit = LightingTilemapTiled::Light(build, {});
  ASSERT_EQ(lit.size(), 2u) << "one map per tile-set picture";
  LightingBufferBase::scale = {3, 3};
  const engine::Tilemap& tilemap = *build.tilemaps[0];
  const Levels buffer = Buffer({3, 6}, 7);  // above the row: each tile lies in its own shadow
  for (int x = 0; x < 3; ++x) {
    const Vector2 c = Centre(tilemap, {x, 0});
    EXPECT_GT(buffer.At({c.x - 0.75f, c.y}), 200) << "the opaque half of tile " << x;
    EXPECT_GT(buffer.At({c.x - 0.25f, c.y - 0.75f}), 200) << "the opaque half of tile " << x;
    EXPECT_LT(buffer.At({c.x + 0.5f, c.y}), 30) << "the clear half of tile " << x;
  }
}

// An isometric map: the diamonds' shadows lie under the drawn tiles, and each sprite mask shows
// its picture at its own size.
TEST_F(TiledLightingPixels, AnIsometricMapsShadowsAndMasksLieOnItsTiles) {
  WritePicture(folder, "iso.png", 16, 8);
  TiledBuild build = Build("iso.tmx", Tmx("isometric", 3, 3, 16, 8, TileSet(1, "iso.png", 16, 8), "2,0,0,\n0,0,0,\n0,0,1"));
  const std::vector<Map*> lit = LightingTilemapTiled::Light(build, {});
  ASSERT_EQ(lit.size(), 1u);
  ASSERT_EQ(lit[0]->mapType, Map::MapType::TilemapIsometric);
  ASSERT_TRUE(lit[0]->isometricMap);
  ASSERT_EQ(lit[0]->isometricMap->mapTiles.size(), 2u);
  EXPECT_FALSE(lit[0]->map) << "no rectangle cells kept for it";
  const engine::Tilemap& tilemap = *build.tilemaps[0];
  const Vector3Int solid = engine::tiled::TiledTilemapBuilder::EngineCell(map, 0, 0);
  const Vector3Int half = engine::tiled::TiledTilemapBuilder::EngineCell(map, 2, 2);
  LightingBufferBase::scale = {3, 3};
  const Vector2 s = Centre(tilemap, solid), h = Centre(tilemap, half);
  const Levels buffer = Buffer({(s.x + h.x) / 2 + 2.5f, (s.y + h.y) / 2}, 4);
  // The solid tile is masked all over its diamond; the other in its left half only.
  EXPECT_GT(buffer.At({s.x - 0.2f, s.y}), 200);
  EXPECT_GT(buffer.At({s.x + 0.2f, s.y}), 200);
  EXPECT_GT(buffer.At({h.x - 0.2f, h.y}), 200);
  EXPECT_LT(buffer.At({h.x + 0.2f, h.y}), 30) << "its clear half, in its own shadow";
  EXPECT_LT(buffer.At({h.x - 0.8f, h.y}), 30) << "behind it, where a mask three times too large would show";
}

}  // namespace
