// Tiles of a rectangle map in the sorted drawing order: one entry per tile within the light's
// window and reach, each drawn with its own shadow and sprite mask.
#include <gtest/gtest.h>

#include "lighting/atlas/sprite_atlas_manager.h"
#include "lighting/buffer/lighting_buffer_sorted.h"
#include "lighting/settings/lighting2d_settings_profile.h"
#include "tilemap_fixture.h"

namespace tilemap_test {
namespace {

using engine::GLRecorder;

class SortedTiles : public TilemapTest {
 protected:
  // The sprite with two outlines: its lower-left and upper-right quarters (in pixels of 8 × 8).
  void TwoOutlines() {
    sprite->SetPhysicsShapePixels({{{0, 0}, {3, 0}, {3, 3}, {0, 3}}, {{5, 5}, {8, 5}, {8, 8}, {5, 8}}});
  }
  int DrawSorted(LightingLayerType type = LightingLayerType::Default) {
    LayerSetting layer;
    layer.renderingOrder = LightingLayerOrder::DistanceToLight;
    layer.type = type;
    const int before = LightingDebug::shadowGenerations;
    LightingBufferSorted::Draw(*buffer, layer);
    return LightingDebug::shadowGenerations - before;
  }
};

TEST_F(SortedTiles, ATwoOutlineSpriteCastsBothOutlinesAndATileMapItsCell) {
  TwoOutlines();
  Map* id = NewMap(12, {{3, 0}});  // centred at (3.5, 0.5)
  id->colliderType = Map::ColliderType::SpriteCustomPhysicsShape;
  {
    GLRecorder recorder;
    EXPECT_EQ(DrawSorted(LightingLayerType::ShadowOnly), 2);
    EXPECT_TRUE(HasVertexAt(recorder, 3.0f, 0.0f)) << "the lower outline's corner";
    EXPECT_TRUE(HasVertexAt(recorder, 3.625f, 0.625f)) << "the upper outline's corner";
  }
  // A Tile map casts the cell's square: the outlines have no say, and its polygons and edge
  // lists come from the same source.
  Map* cells = NewMap(12, {{3, 0}});
  engine::Object::DestroyImmediate(id->gameObject());
  GLRecorder recorder;
  EXPECT_EQ(DrawSorted(LightingLayerType::ShadowOnly), 1);
  EXPECT_TRUE(HasVertexAt(recorder, 3.0f, 0.0f));
  EXPECT_TRUE(HasVertexAt(recorder, 4.0f, 1.0f));
  EXPECT_FALSE(HasVertexAt(recorder, 3.625f, 0.625f));
  EXPECT_EQ(cells->map->Get(3, 0)->GetPairs(*cells).size(), 1u);
}

// The tile's polygons and edge lists come from the same source: with the light inside a Tile
// map's cell (but outside the sprite's outlines) and shadows drawn above, the cell holds the
// light and casts nothing; the outlines have no say.
TEST_F(SortedTiles, ATileMapsCellHoldingTheLightCastsNothingWhenShadowsAreDrawnAbove) {
  TwoOutlines();
  NewMap(12, {{3, 0}});
  light->transform()->SetPosition({3.5f, 0.5f, 0});
  light->whenInsideCollider = WhenInsideCollider::DrawAbove;
  LightingBufferShadow::drawAbove = true;
  EXPECT_EQ(DrawSorted(LightingLayerType::ShadowOnly), 0);
  light->transform()->SetPosition({3.5f, 3.5f, 0});  // outside the cell: it casts again
  EXPECT_EQ(DrawSorted(LightingLayerType::ShadowOnly), 1);
}

// The sorted window culls nearer than the other passes: at half the light size + 4 (here 9).
TEST_F(SortedTiles, TilesAreSortedFromTheFarthestAndCulledAtHalfTheLightSizePlusFour) {
  light->transform()->SetPosition({0.5f, 0.5f, 0});
  NewMap(16, {{2, 0}, {9, 0}, {5, 0}, {10, 0}});
  LayerSetting layer;
  layer.renderingOrder = LightingLayerOrder::DistanceToLight;
  LightingBufferSorted::Prepare(*buffer, layer);
  LightingBufferSorted::SortObjects(*buffer, layer);
  const ColliderDepthList& list = LightingBufferSorted::list;
  ASSERT_EQ(list.count, 3);
  EXPECT_EQ(LightingDebug::culled, 1);
  const double expected[] = {9, 5, 2};
  for (int i = 0; i < list.count; ++i) {
    EXPECT_EQ(list.list[i].type, ColliderDepth::Type::Tile);
    EXPECT_NEAR(list.list[i].polyOffset.x, expected[i], 1e-6);
    EXPECT_NEAR(list.list[i].distance, -expected[i], 1e-6);
  }
}

// Maps on neither of the layer's lighting layers add no entries; a tile without a sprite is
// left out and the others still sort.
TEST_F(SortedTiles, OnlyTilesWithASpriteOfMapsOnTheLayerTakePart) {
  Map* id = NewMap(12, {{2, 2}, {4, 4}});
  id->map->Get(2, 2)->originalSprite = nullptr;
  LayerSetting layer;
  layer.renderingOrder = LightingLayerOrder::YAxis;
  LightingBufferSorted::Prepare(*buffer, layer);
  LightingBufferSorted::SortObjects(*buffer, layer);
  ASSERT_EQ(LightingBufferSorted::list.count, 1);
  EXPECT_NEAR(LightingBufferSorted::list.list[0].distance, -4.5, 1e-6) << "the light's y minus the tile's";
  id->lightingCollisionLayer = LightingLayer::Layer2;
  id->lightingMaskLayer = LightingLayer::Layer3;
  LightingBufferSorted::SortObjects(*buffer, layer);
  EXPECT_EQ(LightingBufferSorted::list.count, 0);
}

// In the sorted atlas order a tile whose copy is not made yet is drawn on its own, with its map's
// mask rule, and the buffer's list is empty again; once the atlas made it, it is drawn in the batch.
TEST_F(SortedTiles, TheAtlasOrderDrawsATileNotOnTheAtlasYetOnItsOwn) {
  auto profile = std::make_shared<Lighting2DSettingsProfile>();
  profile->atlasSettings.lightingSpriteAtlas = true;
  Lighting2D::profile = profile;
  SpriteAtlasManager::Initialize();
  ASSERT_TRUE(LightingBufferLayer::UseAtlas());
  light->layerSetting = {LayerSetting{}};
  Map* id = NewMap(12, {{3, 0}});
  id->maskMode = LightingMaskMode::Invisible;
  {
    GLRecorder recorder;
    DrawSorted(LightingLayerType::MaskOnly);
    EXPECT_TRUE(buffer->partiallyBatchedList_Tilemap.empty());
    ASSERT_EQ(recorder.meshes().size(), 1u);
    EXPECT_EQ(recorder.meshes()[0].material, LightingBufferLayer::materialBlack) << "the map's mask is invisible";
    EXPECT_EQ(Vertices(recorder), 0u);
  }
  SpriteAtlasManager::Update();
  GLRecorder recorder;
  DrawSorted(LightingLayerType::MaskOnly);
  EXPECT_TRUE(recorder.meshes().empty());
  EXPECT_EQ(Vertices(recorder), 6u);
  Lighting2D::ResetToDefaults();
  SpriteAtlasManager::Initialize();
}

}  // namespace
}  // namespace tilemap_test
