// Reading an engine tile map into the lighting's cell array.
#include <gtest/gtest.h>

#include "engine/core/debug.h"
#include "engine/physics/box_collider2d.h"
#include "engine/tilemap/grid.h"
#include "engine/tilemap/tile.h"
#include "engine/tilemap/tilemap.h"
#include "engine/tilemap/tilemap_collider2d.h"
#include "lighting/buffer/collider_depth_list.h"
#include "lighting/source/layer_setting.h"
#include "lighting/tilemap/lighting_buffer_tilemap_component.h"
#include "lighting/tilemap/lighting_buffer_tilemap_rectangle.h"
#include "tilemap_fixture.h"

namespace tilemap_test {
namespace {

using engine::BoundsInt;
using engine::Vector3Int;

class TilemapReading : public TilemapTest {
 protected:
  void SetUp() override {
    TilemapTest::SetUp();
    tile = std::make_shared<engine::Tile>(sprite);
  }
  // A grid object with a tile map (and, added last, the lighting component) on it. The
  // lighting component is added after the tiles, so that enabling it reads them.
  engine::Tilemap* NewTilemap(bool withGrid = true) {
    engine::GameObject* object = engine::GameObject::Create("Tiles");
    if (withGrid) object->AddComponent<engine::Grid>();
    return object->AddComponent<engine::Tilemap>();
  }
  static Map* Light(engine::Tilemap& tilemap) { return tilemap.gameObject()->AddComponent<Map>(); }

  std::shared_ptr<engine::Tile> tile;
};

// The cell array covers the tile map's bounds and nothing more, wherever they lie: a small map
// far from the origin takes a small array.
TEST_F(TilemapReading, TheAreaIsTheBoundsOfTheMap) {
  struct Case {
    BoundsInt bounds;
  };
  for (Case c : {Case{{{-5, -3, 0}, {10, 10, 1}}}, Case{{{2, 2, 0}, {4, 2, 1}}}, Case{{{0, 10, 0}, {2, 2, 1}}},
                 Case{{{-4, 3, 0}, {2, 6, 1}}}, Case{{{500, 500, 0}, {2, 2, 1}}},
                 Case{{{2100, 2100, 0}, {2, 2, 1}}}, Case{{{-3000, 40, 0}, {3, 1, 1}}}}) {
    SCOPED_TRACE(::testing::Message() << c.bounds.xMin() << ", " << c.bounds.yMin());
    engine::LogCapture log;
    engine::Tilemap* tilemap = NewTilemap();
    ASSERT_TRUE(tilemap->ResizeBounds(c.bounds));
    // Tiles in the first and the last cell of the bounds.
    const Vector3Int first{c.bounds.xMin(), c.bounds.yMin(), 0};
    const Vector3Int last{c.bounds.xMax() - 1, c.bounds.yMax() - 1, 0};
    tilemap->SetTile(first, tile);
    tilemap->SetTile(last, tile);
    Map* id = Light(*tilemap);
    EXPECT_EQ(log.CountContaining("Lighting 2D Error"), 0);
    EXPECT_EQ(id->area.position.x, c.bounds.xMin());
    EXPECT_EQ(id->area.position.y, c.bounds.yMin());
    EXPECT_EQ(id->area.size.x, c.bounds.size.x);
    EXPECT_EQ(id->area.size.y, c.bounds.size.y);
    ASSERT_TRUE(id->map);
    EXPECT_EQ(id->map->width(), c.bounds.size.x);
    EXPECT_EQ(id->map->height(), c.bounds.size.y);
    for (Vector3Int cell : {first, last}) {
      LightingTile* read = id->map->Get(cell.x - c.bounds.xMin(), cell.y - c.bounds.yMin());
      ASSERT_TRUE(read);
      EXPECT_EQ(read->originalSprite, sprite);
    }
    engine::Object::DestroyImmediate(tilemap->gameObject());
  }
}

// Wherever the map lies, a light beside a tile finds it: the shadow pass and the sorted walk
// place the array's cells at their own cells, as near the origin.
TEST_F(TilemapReading, AMapFarFromTheOriginIsLitLikeOneAtIt) {
  for (int at : {0, 500, 2100, -3000}) {
    SCOPED_TRACE(at);
    engine::Tilemap* tilemap = NewTilemap();
    tilemap->SetTile({at, at, 0}, tile);
    tilemap->SetTile({at + 3, at, 0}, tile);
    Map* id = Light(*tilemap);
    light->transform()->SetPosition({at + 2.0f, at - 1.5f, 0});
    LightingDebug::Reset();
    engine::GLRecorder recorder;
    InBatch([&] { LightingBufferTilemapRectangle::Shadow(*buffer, *id, Distance(), 0); });
    EXPECT_EQ(LightingDebug::shadowGenerations, 2);
    // The tile at (at, at) has its lower-left corner there, 2 left of and 1.5 above the light.
    EXPECT_TRUE(HasVertexAt(recorder, -2, 1.5f));
    EXPECT_TRUE(HasVertexAt(recorder, 2, 1.5f)) << "the corner of the tile at (at + 3, at) near the light";
    ColliderDepthList list;
    LayerSetting layer;
    LightingBufferTilemapRectangle::SortTiles(*buffer, *id, layer, list);
    EXPECT_EQ(list.count, 2);
    engine::Object::DestroyImmediate(tilemap->gameObject());
  }
}

TEST_F(TilemapReading, CellSizeAndGapComeFromTheGridAndAnchorFromTheMapAndCollider) {
  engine::Tilemap* tilemap = NewTilemap();
  auto* grid = tilemap->gameObject()->GetComponent<engine::Grid>();
  grid->SetCellSize({2, 3, 0});
  grid->SetCellGap({0.5f, 0.25f, 0});
  tilemap->SetTileAnchor({0.25f, 0.75f, 0});
  tilemap->gameObject()->AddComponent<engine::BoxCollider2D>()->SetOffset({0.5f, -0.5f});
  tilemap->SetTile({1, 1, 0}, tile);
  Map* id = Light(*tilemap);
  EXPECT_EQ(id->cellSize, (engine::Vector2{2, 3}));
  EXPECT_EQ(id->cellGap, (engine::Vector2{0.5f, 0.25f}));
  EXPECT_EQ(id->colliderOffset, (engine::Vector2{0.5f, -0.5f}));
  EXPECT_EQ(id->cellAnchor, (engine::Vector2{0.75f, 0.25f}));
  EXPECT_TRUE(id->map->Get(0, 0)) << "cell (1, 1) of an array starting at 1";
}

TEST_F(TilemapReading, WithoutGridTheErrorLineAndTheOldCellSizeStay) {
  engine::LogCapture log;
  engine::Tilemap* tilemap = NewTilemap(false);
  tilemap->SetTile({0, 0, 0}, tile);
  Map* id = tilemap->gameObject()->AddComponent<Map>();
  EXPECT_EQ(log.CountContaining("Lighting 2D Error: Lighting Tilemap Collider is missing Grid"), 1);
  EXPECT_EQ(id->cellSize, (engine::Vector2{1, 1}));
  EXPECT_TRUE(id->map);
  // No tile map at all: nothing is read, silently.
  Map* bare = engine::GameObject::Create("Bare")->AddComponent<Map>();
  EXPECT_FALSE(bare->map);
  EXPECT_FALSE(bare->tilemap2D);
  EXPECT_EQ(log.CountContaining("Lighting 2D Error"), 1);
}

TEST_F(TilemapReading, EnablingOrDisablingAMapRedrawsEveryLightAndKeepsTheRegistryInOrder) {
  engine::Tilemap* first = NewTilemap();
  engine::Tilemap* second = NewTilemap();
  light->movement.update = false;
  Map* a = Light(*first);
  EXPECT_TRUE(light->movement.update);
  Map* b = Light(*second);
  EXPECT_EQ(Map::GetList(), (std::vector<Map*>{a, b}));
  light->movement.update = false;
  a->SetEnabled(false);
  EXPECT_TRUE(light->movement.update);
  EXPECT_EQ(Map::GetList(), (std::vector<Map*>{b}));
  // Enabled again it joins at the end, with its tiles read anew.
  first->SetTile({4, 4, 0}, tile);
  a->SetEnabled(true);
  EXPECT_EQ(Map::GetList(), (std::vector<Map*>{b, a}));
  EXPECT_TRUE(a->map->Get(0, 0));
}

// A Collider map casts the merged outline of the tile-map collider on its object, in world units.
TEST_F(TilemapReading, AColliderMapCastsTheOutlineOfItsTilemapCollider) {
  engine::Tilemap* tilemap = NewTilemap();
  tilemap->gameObject()->transform()->SetPosition({3, 1, 0});
  for (int x = 0; x < 3; ++x) tilemap->SetTile({x, 0, 0}, std::make_shared<engine::Tile>(sprite, engine::TileColliderType::Grid));
  tilemap->gameObject()->AddComponent<engine::TilemapCollider2D>();
  Map* id = tilemap->gameObject()->AddComponent<Map>();
  EXPECT_TRUE(id->polygonColliders.empty()) << "a Tile map reads no outline";
  id->colliderType = Map::ColliderType::Collider;
  id->SetEnabled(false);
  id->SetEnabled(true);
  ASSERT_EQ(id->polygonColliders.size(), 1u);
  const Vector2DList& points = id->polygonColliders[0]->pointsList;
  ASSERT_EQ(points.size(), 4u) << "one box: the edges between the tiles are gone";
  double left = 1e9, right = -1e9;
  for (const Vector2DPtr& p : points) {
    left = std::min(left, p->x);
    right = std::max(right, p->x);
  }
  EXPECT_NEAR(left, 3, 1e-5);
  EXPECT_NEAR(right, 6, 1e-5);
  InBatch([&] { LightingBufferTilemapComponent::Shadow(*buffer, *id, Distance(), 0); });
  EXPECT_EQ(LightingDebug::shadowGenerations, 1);
}

}  // namespace
}  // namespace tilemap_test
