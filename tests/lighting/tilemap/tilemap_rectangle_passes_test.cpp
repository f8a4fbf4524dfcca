// The rectangle tile-map passes in one light buffer, seen through the GL recorder and the
// debug counters.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/debug.h"
#include "engine/render/material.h"
#include "lighting/buffer/lighting_buffer_base.h"
#include "lighting/atlas/sprite_atlas_manager.h"
#include "lighting/buffer/collider_depth_list.h"
#include "lighting/buffer/lighting_buffer_default.h"
#include "lighting/buffer/lighting_buffer_sorted.h"
#include "lighting/manager/lighting_manager_2d.h"
#include "lighting/settings/lighting2d_settings_profile.h"
#include "lighting/tilemap/lighting_buffer_tile.h"
#include "lighting/tilemap/lighting_buffer_tilemap_component.h"
#include "lighting/tilemap/lighting_buffer_tilemap_rectangle.h"
#include "tilemap_fixture.h"

namespace tilemap_test {
namespace {

using engine::GLRecorder;
using Rectangle = LightingBufferTilemapRectangle;

class RectanglePasses : public TilemapTest {
 protected:
  int Shadows(Map& id) {
    const int before = LightingDebug::shadowGenerations;
    InBatch([&] { Rectangle::Shadow(*buffer, id, Distance(), 0); });
    return LightingDebug::shadowGenerations - before;
  }
};

TEST_F(RectanglePasses, ALightWhoseBlockLiesOutsideTheAreaDrawsNothing) {
  std::vector<std::pair<int, int>> all;
  for (int x = 0; x < 8; ++x)
    for (int y = 0; y < 8; ++y) all.push_back({x, y});
  Map* id = NewMap(8, all);
  id->maskType = Map::MaskType::Tile;
  for (engine::Vector3 at : {engine::Vector3{-40, 3, 0}, engine::Vector3{60, 60, 0}, engine::Vector3{3, -30, 0}}) {
    light->transform()->SetPosition(at);
    GLRecorder recorder;
    EXPECT_EQ(Shadows(*id), 0);
    InBatch([&] { Rectangle::MaskShape(*buffer, *id, 0); });
    EXPECT_EQ(Vertices(recorder), 0u);
    EXPECT_EQ(LightingDebug::culled, 0) << "no cell of the map was visited";
  }
  light->transform()->SetPosition({4, 4, 0});
  EXPECT_EQ(Shadows(*id), 8 * 8 - 5 * 5) << "all but the tiles inside the border, covered by their neighbours";
}

// Tile (5, 5) with the light to its lower left is covered when its three neighbours towards
// the light hold tiles; its far corner (6, 6) then shows in no shadow.
TEST_F(RectanglePasses, ATileWhoseThreeNeighboursTowardsTheLightExistCastsNoShadow) {
  const std::vector<std::pair<int, int>> neighbours = {{4, 5}, {5, 4}, {4, 4}};
  {
    Map* id = NewMap(12, {{5, 5}, {4, 5}, {5, 4}, {4, 4}});
    GLRecorder recorder;
    EXPECT_EQ(Shadows(*id), 3);
    EXPECT_FALSE(HasVertexAt(recorder, 6, 6));
    engine::Object::DestroyImmediate(id->gameObject());
  }
  for (std::size_t missing = 0; missing < neighbours.size(); ++missing) {
    SCOPED_TRACE(missing);
    std::vector<std::pair<int, int>> cells = {{5, 5}};
    for (std::size_t i = 0; i < neighbours.size(); ++i)
      if (i != missing) cells.push_back(neighbours[i]);
    Map* id = NewMap(12, cells);
    GLRecorder recorder;
    EXPECT_EQ(Shadows(*id), 3);
    EXPECT_TRUE(HasVertexAt(recorder, 6, 6));
    engine::Object::DestroyImmediate(id->gameObject());
  }
}

// Near the map's edges the rule is off: columns and rows 0 and 1, the last column and row.
TEST_F(RectanglePasses, TilesNearTheEdgesOfTheAreaAlwaysCastTheirShadow) {
  struct Case {
    int x, y;              // the tile; its neighbours towards the light are all there
    engine::Vector3 light;
  };
  for (Case c : {Case{1, 5, {-5, -5, 0}}, Case{5, 1, {-5, -5, 0}}, Case{11, 5, {5, 0, 0}}, Case{5, 11, {0, 5, 0}},
                 Case{2, 2, {-5, -5, 0}}}) {
    SCOPED_TRACE(::testing::Message() << c.x << ", " << c.y);
    light->transform()->SetPosition(c.light);
    const int dx = c.light.x > c.x ? 1 : -1, dy = c.light.y > c.y ? 1 : -1;
    Map* id = NewMap(12, {{c.x, c.y}, {c.x + dx, c.y}, {c.x, c.y + dy}, {c.x + dx, c.y + dy}});
    const bool inner = c.x == 2 && c.y == 2;
    EXPECT_EQ(Shadows(*id), inner ? 3 : 4);
    engine::Object::DestroyImmediate(id->gameObject());
  }
}

// A 3 × 3 block around cell (5, 5): with the light level with the middle column, that column
// casts in full; a little to the side, only the row nearest the light does.
TEST_F(RectanglePasses, ATileLevelWithTheLightAlwaysCastsItsShadow) {
  std::vector<std::pair<int, int>> block;
  for (int x = 4; x <= 6; ++x)
    for (int y = 4; y <= 6; ++y) block.push_back({x, y});
  Map* id = NewMap(12, block);
  struct Case {
    engine::Vector3 light;
    int shadows;
  };
  for (Case c : {Case{{5.5f, 0, 0}, 5}, Case{{0, 5.5f, 0}, 5}, Case{{5.6f, 0, 0}, 3}, Case{{5.5f, 5.5f, 0}, 5}}) {
    SCOPED_TRACE(::testing::Message() << c.light.x << ", " << c.light.y);
    light->transform()->SetPosition(c.light);
    EXPECT_EQ(Shadows(*id), c.shadows);
  }
}

// Light size 16 at (0.5, 0.5): the tile at cell (12, 16) is exactly 20 = 16 + 4 away and casts;
// the one at (13, 16) is farther and is culled.
TEST_F(RectanglePasses, TilesFartherThanLightSizePlusFourAreCulledAndCounted) {
  light->lightSize = 16;
  light->transform()->SetPosition({0.5f, 0.5f, 0});
  Map* id = NewMap(32, {{12, 16}, {13, 16}});
  EXPECT_EQ(Shadows(*id), 1);
  EXPECT_EQ(LightingDebug::culled, 1);
  id->maskType = Map::MaskType::Tile;
  GLRecorder recorder;
  InBatch([&] { Rectangle::MaskShape(*buffer, *id, 0); });
  EXPECT_EQ(Vertices(recorder), 6u);
  EXPECT_EQ(LightingDebug::culled, 2);
}

TEST_F(RectanglePasses, ShapeMasksDrawTheSharedTileMeshScaledByTheCellSize) {
  Map* id = NewMap(12, {{3, 0}});
  id->maskType = Map::MaskType::Tile;
  id->cellSize = {2, 2};
  id->gameObject()->transform()->SetPosition({-10, 0, 0});  // cell 3 centred at -10 + 3.5 * 2 = -3
  GLRecorder recorder;
  InBatch([&] { Rectangle::MaskShape(*buffer, *id, 0.25f); });
  ASSERT_EQ(recorder.batches().size(), 1u);
  const auto& v = recorder.batches()[0].vertices;
  ASSERT_EQ(v.size(), 6u);
  EXPECT_NEAR(v[0].position.x, -3 - 1.02f, 1e-5);
  EXPECT_NEAR(v[0].position.y, 1 - 1.02f, 1e-5);
  EXPECT_NEAR(v[2].position.x, -3 + 1.02f, 1e-5);
  EXPECT_FLOAT_EQ(v[0].position.z, 0.25f);
  EXPECT_EQ(LightingDebug::maskGenerations, 1);
}

// Without the atlas each sprite is drawn on its own: with the second material when the map's
// mask is invisible, or, with InvisibleBellow, when the tile lies below the light.
TEST_F(RectanglePasses, InvisibleAndInvisibleBellowMasksUseTheSecondMaterial) {
  light->transform()->SetPosition({0, 5, 0});
  Map* id = NewMap(12, {{2, 7}, {3, 2}});  // centres at y 7.5 (above) and 2.5 (below)
  engine::Material& white = *LightingManager2D::Get()->materials.GetWhiteSprite();
  engine::Material& black = *LightingManager2D::Get()->materials.GetBlackSprite();
  struct Case {
    LightingMaskMode mode;
    LightingLayerEffect effect;
    const engine::Material* above;
    const engine::Material* below;
  };
  for (Case c : {Case{LightingMaskMode::Visible, LightingLayerEffect::Default, &white, &white},
                 Case{LightingMaskMode::Invisible, LightingLayerEffect::Default, &black, &black},
                 Case{LightingMaskMode::Visible, LightingLayerEffect::InvisibleBellow, &white, &black},
                 Case{LightingMaskMode::Invisible, LightingLayerEffect::InvisibleBellow, &black, &black}}) {
    SCOPED_TRACE(::testing::Message() << int(c.mode) << " " << int(c.effect));
    id->maskMode = c.mode;
    LayerSetting layer;
    layer.effect = c.effect;
    light->layerSetting = {layer};
    GLRecorder recorder;
    Rectangle::WithoutAtlas::MaskSprite(*buffer, *id, &white, &black, 0);
    ASSERT_EQ(recorder.meshes().size(), 2u);
    for (const auto& mesh : recorder.meshes()) {
      const bool above = mesh.matrix.MultiplyPoint3x4({0, 0, 0}).y > 0;
      EXPECT_EQ(mesh.material, above ? c.above : c.below);
      EXPECT_EQ(mesh.mainTexture, sprite->texture());
    }
    EXPECT_FALSE(white.mainTexture || black.mainTexture) << "the main texture is put back to none";
  }
}

// With the atlas on, a tile whose copy is not made yet is queued once on the buffer and its
// request waits in the atlas queue; once the atlas served it, the tile is drawn from the page.
TEST_F(RectanglePasses, ATileNotOnTheAtlasYetIsQueuedOnceThenDrawnFromTheAtlas) {
  SpriteAtlasManager::Initialize();
  light->layerSetting = {LayerSetting{}};
  Map* id = NewMap(12, {{3, 3}});
  GLRecorder recorder;
  InBatch([&] { Rectangle::WithAtlas::MaskSprite(*buffer, *id, 0); });
  ASSERT_EQ(buffer->partiallyBatchedList_Tilemap.size(), 1u);
  const PartiallyBatchedTilemap& batched = buffer->partiallyBatchedList_Tilemap[0];
  EXPECT_EQ(batched.virtualSpriteRenderer.sprite, sprite);
  EXPECT_NEAR(batched.polyOffset.x, 3.5, 1e-6);
  EXPECT_FALSE(batched.tilemap);
  EXPECT_EQ(SpriteAtlasRequest::requestList.size(), 1u);
  EXPECT_EQ(Vertices(recorder), 0u);
  buffer->partiallyBatchedList_Tilemap.clear();

  SpriteAtlasManager::Update();
  recorder.Clear();
  InBatch([&] { Rectangle::WithAtlas::MaskSprite(*buffer, *id, 0); });
  EXPECT_TRUE(buffer->partiallyBatchedList_Tilemap.empty());
  EXPECT_EQ(Vertices(recorder), 6u);
  EXPECT_TRUE(id->map->Get(3, 3)->atlasSprite);
  EXPECT_EQ(LightingDebug::maskGenerations, 1);
  SpriteAtlasManager::Initialize();
}

// The Collider path draws the map's outlines as world coordinates at scale (1, 1), whatever
// scale the last pass left behind.
TEST_F(RectanglePasses, ColliderOutlinesCastInWorldUnits) {
  Map* id = NewMap(4, {});
  id->colliderType = Map::ColliderType::Collider;
  id->gameObject()->transform()->SetLocalScale({3, 3, 1});
  auto outline = std::make_shared<Polygon2D>();
  for (engine::Vector2 p : {engine::Vector2{4, -1}, {5, -1}, {5, 1}, {4, 1}}) outline->AddPoint(p);
  id->polygonColliders.push_back(outline);
  light->transform()->SetPosition({1, 0, 0});
  LightingBufferBase::scale = {7, 7};
  GLRecorder recorder;
  InBatch([&] { LightingBufferTilemapComponent::Shadow(*buffer, *id, Distance(), 0); });
  EXPECT_EQ(LightingDebug::shadowGenerations, 1);
  EXPECT_TRUE(HasVertexAt(recorder, 3, -1)) << "the corner (4, -1) relative to the light";
  const Pair2DListList* pairs = &id->ColliderPairs(true);
  InBatch([&] { LightingBufferTilemapComponent::Shadow(*buffer, *id, Distance(), 0); });
  EXPECT_EQ(&id->ColliderPairs(true), pairs);
  EXPECT_EQ(id->ColliderPairs(true).size(), 1u);
  EXPECT_EQ(id->ColliderPairs(true)[0].size(), 4u);
  id->colliderType = Map::ColliderType::Tile;
  InBatch([&] { LightingBufferTilemapComponent::Shadow(*buffer, *id, Distance(), 0); });
  EXPECT_EQ(LightingDebug::shadowGenerations, 2) << "only maps of the Collider type";
}

// A map whose cells have no size in the world is skipped, with one warning.
TEST_F(RectanglePasses, AMapWithoutCellSizeIsSkippedWithOneWarning) {
  engine::LogCapture log;
  Map* id = NewMap(12, {{3, 3}});
  for (engine::Vector2 cell : {engine::Vector2{0, 1}, engine::Vector2{1, 0}}) {
    id->cellSize = cell;
    EXPECT_EQ(Shadows(*id), 0);
    EXPECT_EQ(Shadows(*id), 0);
  }
  id->cellSize = {1, 1};
  id->gameObject()->transform()->SetLocalScale({1, 0, 1});
  EXPECT_EQ(Shadows(*id), 0);
  EXPECT_EQ(log.CountContaining("has cells of no size"), 1);
  id->gameObject()->transform()->SetLocalScale({1, 1, 1});
  EXPECT_EQ(Shadows(*id), 1);
}

// A map tilted by 60 degrees about y shows its cells half as wide, so twice as many of them
// fit in the light's reach.
TEST_F(RectanglePasses, ATiltedMapWalksAWiderBlock) {
  Map* id = NewMap(12, {});
  EXPECT_EQ(Rectangle::LightTilemapSize(*id, *buffer), 11);
  id->gameObject()->transform()->SetEulerAngles({0, 60, 0});
  EXPECT_EQ(Rectangle::LightTilemapSize(*id, *buffer), 22);
}

// The block is rounded up to whole cells: lights that reach less than a cell, or a fraction of
// a cell more, still walk the cells they reach.
TEST_F(RectanglePasses, TheBlockCoversTheLightsReachInWholeCells) {
  struct Case {
    float lightSize;
    engine::Vector3 light;
    int cell;  // of two-unit cells in row 0
  };
  for (Case c : {Case{0.5f, {1.9f, 1, 0}, 1}, Case{2.5f, {4.2f, 1, 0}, 0}}) {
    SCOPED_TRACE(c.lightSize);
    light->lightSize = c.lightSize;
    light->transform()->SetPosition(c.light);
    Map* id = NewMap(4, {{c.cell, 0}});
    id->cellSize = {2, 2};
    EXPECT_EQ(Shadows(*id), 1);
    engine::Object::DestroyImmediate(id->gameObject());
  }
}

// Cells are placed at the map's position plus their index in cells times the cell's world
// size; the light's cell is found the same way, so the block always surrounds the light.
TEST_F(RectanglePasses, CellsArePlacedFromTheMapPositionInWorldUnits) {
  Map* id = NewMap(12, {});
  id->cellSize = {2, 2};
  id->area.position = {-3, -3, 0};
  id->gameObject()->transform()->SetPosition({10, 4, 0});
  light->transform()->SetPosition({13, 7, 0});
  ASSERT_TRUE(Rectangle::SetupLocation(*buffer, *id));
  Rectangle::CellPosition(0, 0);
  EXPECT_NEAR(LightingBufferBase::polyOffset.x, 10 + (0.5 - 3) * 2, 1e-6);
  EXPECT_NEAR(LightingBufferBase::polyOffset.y, 4 + (0.5 - 3) * 2, 1e-6);
  // The light at (13, 7) is at the centre of cell (4, 4); the block is centred one cell above.
  EXPECT_EQ(LightingBufferBase::newPositionIntX, 5);
  EXPECT_EQ(LightingBufferBase::newPositionIntY, 5);
}

}  // namespace
}  // namespace tilemap_test
