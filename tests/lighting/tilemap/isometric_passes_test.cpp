// The isometric tile-map passes, seen through the emitted geometry: where tiles are placed,
// which tiles each pass reaches, and the scale the masks are drawn with.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/gl.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/tilemap/grid.h"
#include "engine/tilemap/tile.h"
#include "engine/tilemap/tilemap.h"
#include "lighting/buffer/lighting_buffer_base.h"
#include "lighting/shadow/shadow_fixture.h"
#include "lighting/tilemap/lighting_buffer_tilemap_isometric.h"
#include "lighting/tilemap/lighting_tilemap_collider_2d.h"

namespace shadow_test {
namespace {

using engine::GL;
using engine::GLRecorder;
using engine::Vector2;
using ColliderType = LightingTilemapCollider2D::ColliderType;
using MaskType = LightingTilemapCollider2D::MaskType;
using Iso = LightingBufferTilemapIsometric;

// A one-unit square sprite (4 × 4 pixels, pivot at its centre) with a square outline.
std::shared_ptr<engine::Sprite> SquareSprite() {
  auto texture = std::make_shared<engine::Texture2D>(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) texture->SetPixel(x, y, engine::Color::white());
  auto sprite = engine::Sprite::Create(texture, {0, 0, 4, 4}, {0.5f, 0.5f}, 4);
  sprite->SetPhysicsShapePixels({{{0, 0}, {4, 0}, {4, 4}, {0, 4}}});
  return sprite;
}

class IsometricPasses : public ShadowTest {
 protected:
  void SetUp() override {
    ShadowTest::SetUp();
    LightingBufferShadow::penumbra = false;
    LightingBufferShadow::FillWhite.highQuality = false;
    LightingTile::ResetStaticTileMesh();
  }
  void TearDown() override {
    LightingTile::ResetStaticTileMesh();
    ShadowTest::TearDown();
  }

  // An isometric map with one tile per cell (z 0), cells 1 × h.
  LightingTilemapCollider2D* Map(const std::vector<IsometricMapTile::Cell>& cells, float h = 0.5f,
                                 ColliderType collider = ColliderType::Tile, MaskType mask = MaskType::Tile) {
    auto* id = engine::GameObject::Create("Map")->AddComponent<LightingTilemapCollider2D>();
    id->mapType = LightingTilemapCollider2D::MapType::TilemapIsometric;
    id->colliderType = collider;
    id->maskType = mask;
    id->cellSize = {1, h};
    id->isometricMap = std::make_unique<IsometricMap>();
    for (IsometricMapTile::Cell c : cells) {
      IsometricMapTile t;
      t.position = c;
      t.tile = std::make_unique<LightingTile>();
      t.tile->SetOriginalSprite(sprite);
      id->isometricMap->mapTiles.push_back(std::move(t));
    }
    return id;
  }

  // The emitted vertices of one pass.
  template <class Pass>
  static std::vector<Vector2> Emitted(Pass pass) {
    GLRecorder recorder;
    GL::Begin(GL::TRIANGLES);
    pass();
    GL::End();
    std::vector<Vector2> points;
    for (const auto& batch : recorder.batches())
      for (const auto& v : batch.vertices) points.push_back({v.position.x, v.position.y});
    return points;
  }
  std::vector<Vector2> Shadow(LightingTilemapCollider2D& id) {
    return Emitted([&] { Iso::Shadow(*buffer, id, Distance(), 0); });
  }
  std::vector<Vector2> Mask(LightingTilemapCollider2D& id) {
    return Emitted([&] { Iso::MaskShape(*buffer, id, 0); });
  }

  // The lowest emitted point near the light (shadows' far ends lie lightSize × √2 out).
  static Vector2 Lowest(const std::vector<Vector2>& points) {
    Vector2 lowest{0, 1e9f};
    for (Vector2 p : points)
      if (p.magnitude() < 5 && p.y < lowest.y) lowest = p;
    return lowest;
  }

  std::shared_ptr<engine::Sprite> sprite = SquareSprite();
};

void ExpectPoint(Vector2 got, Vector2 want) {
  EXPECT_NEAR(got.x, want.x, 1e-5);
  EXPECT_NEAR(got.y, want.y, 1e-5);
}

TEST_F(IsometricPasses, TilesArePlacedFromTheirCells) {
  struct Case {
    IsometricMapTile::Cell cell;
    ColliderType collider;
    Vector2 shadowBottom, maskBottom;  // the lowest corner of the shadow outline and of the mask
  };
  // The cell diamond's bottom corner is the shadow's position; the custom square (half a unit
  // each way) and both masks are lifted by 0.25 on a custom-shape map.
  for (Case c : {Case{{2, 0}, ColliderType::Tile, {1, 0.5f}, {1, 0.75f}},
                 Case{{0, 2}, ColliderType::Tile, {-1, 0.5f}, {-1, 0.75f}},
                 Case{{2, 0}, ColliderType::SpriteCustomPhysicsShape, {0.5f, 0.25f}, {1, 1.0f}}}) {
    SCOPED_TRACE(::testing::Message() << "cell " << c.cell.x << ", " << c.cell.y);
    LightingTilemapCollider2D* id = Map({c.cell}, 0.5f, c.collider);
    ExpectPoint(Lowest(Shadow(*id)), c.shadowBottom);
    ExpectPoint(Lowest(Mask(*id)), c.maskBottom);
    engine::Object::DestroyImmediate(id->gameObject());
  }
}

TEST_F(IsometricPasses, MaskIsOneCellAtItsOwnScaleWhateverThePreviousPassLeft) {
  LightingTilemapCollider2D* id = Map({{2, 0}}, 0.5f);
  LightingBufferBase::scale2D = {7, 7};
  const std::vector<Vector2> points = Mask(*id);
  ASSERT_EQ(points.size(), 6u);
  float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
  for (Vector2 p : points) {
    left = std::min(left, p.x), right = std::max(right, p.x);
    bottom = std::min(bottom, p.y), top = std::max(top, p.y);
  }
  // The 1.02 × 0.51 diamond made one cell (1 × 0.5) wide and high, slightly overlapping.
  EXPECT_NEAR(right - left, 1.02f, 1e-5);
  EXPECT_NEAR(top - bottom, 0.51f, 1e-5);
  EXPECT_EQ(Mask(*id), points) << "a second run draws the same";
}

TEST_F(IsometricPasses, MasksReachOneAndAHalfLightSizesAndShadowsTheBuffersSquare) {
  // Cell (30, 0): mask at (15, 7.75) and shadow at (15, 7.5) from a light at the origin.
  LightingTilemapCollider2D* id = Map({{30, 0}}, 0.5f);
  light->transform()->SetPosition({0, 7.75f, 0});  // the mask exactly 15 = 1.5 × 10 away
  EXPECT_EQ(Mask(*id).size(), 6u);
  light->transform()->SetPosition({-0.01f, 7.75f, 0});
  EXPECT_TRUE(Mask(*id).empty());
  // The shadow's diamond spans x 14.5 to 15.5: wholly beside the buffer's square (10 each
  // way) seen from there, so its shadow falls outside the buffer too.
  EXPECT_TRUE(Shadow(*id).empty());
  // Closer, half a unit beyond the square's side, still beside it.
  light->transform()->SetPosition({4, 7.75f, 0});
  EXPECT_TRUE(Shadow(*id).empty());
  // Its left corner inside the square: the shadow is cast, its far ends beyond the mask's reach.
  light->transform()->SetPosition({4.51f, 7.75f, 0});
  EXPECT_FALSE(Shadow(*id).empty());
}

TEST_F(IsometricPasses, MovingOrScalingTheMapObjectMovesNothing) {
  LightingTilemapCollider2D* id = Map({{2, 0}, {3, 1}, {-1, 4}}, 0.5f);
  const std::vector<Vector2> shadow = Shadow(*id), mask = Mask(*id);
  ASSERT_FALSE(shadow.empty());
  id->transform()->SetPosition({3, -2, 0});
  id->transform()->SetLocalScale({2, 3, 1});
  EXPECT_EQ(Shadow(*id), shadow);
  EXPECT_EQ(Mask(*id), mask);
}

TEST_F(IsometricPasses, MapsWithoutTheirListOrOfAnotherKindDrawNothing) {
  LightingTilemapCollider2D* id = Map({{1, 1}});
  id->isometricMap.reset();
  EXPECT_TRUE(Shadow(*id).empty());
  EXPECT_TRUE(Mask(*id).empty());
  engine::Material material(engine::Shader::Find("Hidden/BlitCopy"));
  Iso::WithoutAtlas::MaskSprite(*buffer, *id, &material, 0);
  EXPECT_FALSE(material.mainTexture);

  LightingTilemapCollider2D* rectangle = Map({{1, 1}});
  rectangle->mapType = LightingTilemapCollider2D::MapType::TilemapRectangle;
  EXPECT_TRUE(Shadow(*rectangle).empty());
  EXPECT_TRUE(Mask(*rectangle).empty());
}

TEST_F(IsometricPasses, TheWalkFindsEveryTileInReachOfALargeMap) {
  // A dense 60 × 60 map, with a second layer and a far outlier: the walk restricted to the
  // light's cells draws what drawing every tile and keeping those in reach draws.
  std::vector<IsometricMapTile::Cell> cells;
  for (int y = -30; y < 30; ++y)
    for (int x = -30; x < 30; ++x) cells.push_back({x, y, 0});
  for (int i = 0; i < 40; ++i) cells.push_back({i - 20, 5, 1});
  cells.push_back({400, -400, 0});
  LightingTilemapCollider2D* id = Map(cells, 0.5f);
  for (Vector2 at : {Vector2{0, 0}, Vector2{7.3f, -3.1f}, Vector2{-14, 6}, Vector2{29, 0}}) {
    SCOPED_TRACE(::testing::Message() << "light at " << at.x << ", " << at.y);
    light->transform()->SetPosition({at.x, at.y, 0});
    int expected = 0;
    for (const IsometricMapTile& t : id->isometricMap->mapTiles) {
      const Vector2 p{0.5f * (t.position.x - t.position.y) - at.x,
                      0.25f * (t.position.x + t.position.y) + 0.25f - at.y};
      expected += p.magnitude() <= 15;
    }
    EXPECT_EQ(Mask(*id).size(), 6u * expected);
  }
}

TEST_F(IsometricPasses, StartUpReadsTheStoredTilesInCellOrder) {
  auto* object = engine::GameObject::Create("Iso");
  auto* grid = object->AddComponent<engine::Grid>();
  grid->SetCellLayout(engine::GridLayout::Isometric);
  grid->SetCellSize({1, 0.5f, 0});
  auto* tilemap = object->AddComponent<engine::Tilemap>();
  tilemap->SetTileAnchor({0.25f, 0.75f, 0});
  auto tile = std::make_shared<engine::Tile>(sprite);
  for (engine::Vector3Int cell : {engine::Vector3Int{0, 0, 1}, engine::Vector3Int{-2, 3, 0}, engine::Vector3Int{1, 0, 0}})
    tilemap->SetTile(cell, tile);
  tilemap->SetTile({5, 5, 0}, nullptr);
  auto* id = object->AddComponent<LightingTilemapCollider2D>();
  id->mapType = LightingTilemapCollider2D::MapType::TilemapIsometric;
  id->cellSize = {3, 3};
  id->Initialize();
  ASSERT_TRUE(id->isometricMap);
  const auto& tiles = id->isometricMap->mapTiles;
  ASSERT_EQ(tiles.size(), 3u);
  // x fastest, then y, then z.
  const IsometricMapTile::Cell order[] = {{1, 0, 0}, {-2, 3, 0}, {0, 0, 1}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(tiles[i].position.x, order[i].x) << i;
    EXPECT_EQ(tiles[i].position.y, order[i].y) << i;
    EXPECT_EQ(tiles[i].position.z, order[i].z) << i;
    EXPECT_EQ(tiles[i].tile->originalSprite, sprite);
  }
  EXPECT_EQ(id->cellSize, (Vector2{1, 0.5f}));
  EXPECT_EQ(id->cellAnchor, (Vector2{0.25f, 0.75f}));

  // Without a tile map there is nothing to read: no list, and the passes draw nothing.
  LightingTilemapCollider2D* bare = Map({});
  bare->isometricMap.reset();
  bare->Initialize();
  EXPECT_FALSE(bare->isometricMap);
  EXPECT_TRUE(Shadow(*bare).empty());
}

}  // namespace
}  // namespace shadow_test
