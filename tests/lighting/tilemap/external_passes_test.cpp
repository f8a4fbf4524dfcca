// The external-editor tile-map passes, seen through the emitted geometry and the counters:
// which maps take part, which tiles the walk reaches and counts as culled.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "lighting/tilemap/lighting_buffer_ste.h"
#include "tilemap_fixture.h"

namespace tilemap_test {
namespace {

using STE = LightingBufferSTE;

class ExternalPasses : public TilemapTest {
 protected:
  void SetUp() override {
    TilemapTest::SetUp();
    LightingBufferShadow::penumbra = false;
    LightingBufferShadow::FillWhite.highQuality = false;
  }

  // An external-editor map over a size × size area with a tile at each record cell.
  Map* NewExternal(int size, const std::vector<std::pair<int, int>>& cells) {
    Map* id = engine::GameObject::Create("External")->AddComponent<Map>();
    id->mapType = Map::MapType::SuperTilemapEditor;
    id->Initialize();
    id->area.size = {size, size, 1};
    id->map = std::make_unique<Map::CellArray>(size, size);
    id->rectangleMap = std::make_unique<RectangleMap>();
    id->rectangleMap->width = id->rectangleMap->height = size;
    for (auto [x, y] : cells) {
      RectangleTile record;
      record.position = {x, y};
      record.tile = std::make_unique<LightingTile>();
      record.tile->originalSprite = sprite;
      record.uv = {0, 0, 1, 1};
      id->rectangleMap->mapTiles.push_back(std::move(record));
      Put(*id, x, y);
    }
    return id;
  }

  // Vertices of the shadow and shape-mask passes, and whether the sprite pass set a texture.
  struct Drawn {
    std::size_t shadow, mask;
  };
  Drawn Draw(Map& id) {
    engine::GLRecorder shadows;
    InBatch([&] { STE::Shadow(*buffer, id, Distance(), 0); });
    const std::size_t shadow = Vertices(shadows);
    engine::GLRecorder masks;
    InBatch([&] { STE::MaskShape(*buffer, id, 0); });
    return {shadow, Vertices(masks)};
  }
};

TEST_F(ExternalPasses, AMapSetUpOnlyByTheComponentOrHalfFilledDrawsNothing) {
  Map* id = engine::GameObject::Create("External")->AddComponent<Map>();
  id->mapType = Map::MapType::SuperTilemapEditor;
  id->maskType = Map::MaskType::Tile;
  id->Initialize();
  EXPECT_FALSE(id->map);
  EXPECT_FALSE(id->rectangleMap);
  Drawn drawn = Draw(*id);
  EXPECT_EQ(drawn.shadow + drawn.mask, 0u);

  // The cell array without the list, and the list without the cell array.
  Map* cellsOnly = NewExternal(4, {{2, 2}});
  cellsOnly->maskType = Map::MaskType::Tile;
  cellsOnly->rectangleMap.reset();
  drawn = Draw(*cellsOnly);
  EXPECT_EQ(drawn.shadow + drawn.mask, 0u);
  engine::Material material(engine::Shader::Find("Hidden/BlitCopy"));
  cellsOnly->maskType = Map::MaskType::Sprite;
  STE::WithoutAtlas::MaskSprite(*buffer, *cellsOnly, &material, 0);
  EXPECT_EQ(LightingDebug::maskGenerations, 0);

  Map* listOnly = NewExternal(4, {{2, 2}});
  listOnly->maskType = Map::MaskType::Tile;
  listOnly->map.reset();
  drawn = Draw(*listOnly);
  EXPECT_EQ(drawn.shadow + drawn.mask, 0u);

  Map* both = NewExternal(4, {{2, 2}});
  both->maskType = Map::MaskType::Tile;
  drawn = Draw(*both);
  EXPECT_GT(drawn.shadow, 0u);
  EXPECT_EQ(drawn.mask, 6u);
}

TEST_F(ExternalPasses, OnlyTileMapsCastShadowsHere) {
  Map* id = NewExternal(4, {{2, 2}});
  for (auto [type, casts] : {std::pair{Map::ColliderType::Tile, true}, std::pair{Map::ColliderType::None, false},
                             std::pair{Map::ColliderType::Collider, false},
                             std::pair{Map::ColliderType::SpriteCustomPhysicsShape, false}}) {
    id->colliderType = type;
    EXPECT_EQ(Draw(*id).shadow > 0, casts) << int(type);
  }
}

TEST_F(ExternalPasses, CellZeroIsTheAreasCentreAndEachTileCoversItsCell) {
  // Area 8 × 8 at (0, 0), anchor 0.5: record (x, y) is centred at (x - 3.5, y - 3.5).
  Map* id = NewExternal(8, {{5, 4}});
  id->maskType = Map::MaskType::Tile;
  engine::GLRecorder recorder;
  InBatch([&] { STE::MaskShape(*buffer, *id, 0); });
  EXPECT_TRUE(HasVertexAt(recorder, 1.5f - 0.51f, 0.5f - 0.51f));
  EXPECT_TRUE(HasVertexAt(recorder, 1.5f + 0.51f, 0.5f + 0.51f));
}

TEST_F(ExternalPasses, TheWalkReachesLightSizePlusFourAndCountsTheRestAsCulled) {
  // A full 60 × 60 map: record (x, y) centred at (x - 29.5, y - 29.5).
  std::vector<std::pair<int, int>> cells;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 60; ++x) cells.push_back({x, y});
  Map* id = NewExternal(60, cells);
  id->maskType = Map::MaskType::Tile;
  for (engine::Vector2 at : {engine::Vector2{0, 0}, engine::Vector2{13.2f, -7.9f}, engine::Vector2{-40, 3}}) {
    SCOPED_TRACE(::testing::Message() << "light at " << at.x << ", " << at.y);
    light->transform()->SetPosition({at.x, at.y, 0});
    int inReach = 0;
    for (auto [x, y] : cells) inReach += std::hypot(x - 29.5f - at.x, y - 29.5f - at.y) <= 14;
    LightingDebug::Reset();
    const Drawn drawn = Draw(*id);
    EXPECT_EQ(drawn.mask, 6u * inReach);
    EXPECT_EQ(LightingDebug::shadowGenerations, inReach);
    EXPECT_EQ(LightingDebug::culled, 2 * (3600 - inReach)) << "both passes count what they leave out";
  }
}

}  // namespace
}  // namespace tilemap_test
