// The drawing order of one layer: which casters and maskers take part, in which order, with
// which material, seen through the counters and the recorded batches.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider2d.h"
#include "engine/render/gl.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "lighting/atlas/sprite_atlas_manager.h"
#include "lighting/buffer/lighting_buffer_default.h"
#include "lighting/buffer/lighting_buffer_routines.h"
#include "lighting/buffer/lighting_buffer_sorted.h"
#include "lighting/collider/lighting_collider_2d.h"
#include "lighting/debug/lighting_debug.h"
#include "lighting/settings/lighting2d_settings_profile.h"
#include "lighting/shadow/shadow_fixture.h"

namespace shadow_test {
namespace {

using engine::GLRecorder;

class DrawingOrderTest : public ShadowTest {
 protected:
  void TearDown() override {
    LightingBufferRoutines::meshShadow = meshShadow_;
    ShadowTest::TearDown();
  }

  const LightingBufferRoutines::ColliderShadow meshShadow_ = LightingBufferRoutines::meshShadow;

  // A unit box casting on layer 1 with a shape mask there.
  static LightingCollider2D* Box(float x, float y, MaskType mask = MaskType::Collider) {
    auto* object = engine::GameObject::Create("Box");
    object->transform()->SetPosition({x, y, 0});
    object->AddComponent<engine::BoxCollider2D>();
    auto* collider = object->AddComponent<LightingCollider2D>();
    collider->shape.maskType = mask;
    return collider;
  }

  static void Draw(LightingBuffer2D& buffer, const LayerSetting& layer) {
    if (layer.renderingOrder == LightingLayerOrder::Default) {
      LightingBufferDefault::Draw(buffer, layer);
    } else {
      LightingBufferSorted::Draw(buffer, layer);
    }
  }

  struct Counts {
    int shadows, masks;
  };
  Counts DrawCounting(const LayerSetting& layer) {
    const int shadows = LightingDebug::shadowGenerations, masks = LightingDebug::maskGenerations;
    Draw(*buffer, layer);
    return {LightingDebug::shadowGenerations - shadows, LightingDebug::maskGenerations - masks};
  }
};

TEST_F(DrawingOrderTest, LayerTypeChoosesShadowsMasksOrBoth) {
  Box(3, 0);
  Box(-3, 1);
  struct Case {
    LightingLayerType type;
    int shadows, masks;
  };
  for (LightingLayerOrder order : {LightingLayerOrder::Default, LightingLayerOrder::DistanceToLight}) {
    for (Case c : {Case{LightingLayerType::Default, 2, 2}, Case{LightingLayerType::MaskOnly, 0, 2},
                   Case{LightingLayerType::ShadowOnly, 2, 0}}) {
      SCOPED_TRACE(::testing::Message() << "order " << int(order) << " type " << int(c.type));
      LayerSetting layer;
      layer.type = c.type;
      layer.renderingOrder = order;
      const Counts counts = DrawCounting(layer);
      EXPECT_EQ(counts.shadows, c.shadows);
      EXPECT_EQ(counts.masks, c.masks);
    }
  }
}

TEST_F(DrawingOrderTest, OnlyObjectsOfTheLayerTakePartAndANegativeLayerDrawsNothing) {
  Box(3, 0)->lightingCollisionLayer = LightingLayer::Layer2;  // masked on layer 1, casts on 2
  Box(-3, 0)->lightingMaskLayer = LightingLayer::Layer2;      // casts on layer 1, masked on 2
  struct Case {
    LightingLayer layer;
    int shadows, masks;
  };
  for (Case c : {Case{LightingLayer::Layer1, 1, 1}, Case{LightingLayer::Layer2, 1, 1},
                 Case{LightingLayer::Layer3, 0, 0}, Case{static_cast<LightingLayer>(-1), 0, 0}}) {
    SCOPED_TRACE(int(c.layer));
    LayerSetting layer;
    layer.layerID = c.layer;
    const Counts counts = DrawCounting(layer);
    EXPECT_EQ(counts.shadows, c.shadows);
    EXPECT_EQ(counts.masks, c.masks);
  }
}

TEST_F(DrawingOrderTest, InvisibleBellowHidesMasksBelowTheLightOnly) {
  light->transform()->SetPosition({0, 2, 0});
  LightingCollider2D* below = Box(3, 1.99f, MaskType::Sprite);
  LightingCollider2D* level = Box(-3, 2, MaskType::Sprite);
  LightingCollider2D* hidden = Box(0, 5, MaskType::Sprite);
  hidden->maskMode = LightingMaskMode::Invisible;
  LayerSetting layer;
  layer.effect = LightingLayerEffect::InvisibleBellow;
  ASSERT_TRUE(LightingBufferLayer::Prepare(*buffer, layer));
  ASSERT_NE(LightingBufferLayer::materialBlack, LightingBufferLayer::materialWhite);
  EXPECT_EQ(LightingBufferLayer::MaskMaterial(*below), LightingBufferLayer::materialBlack);
  EXPECT_EQ(LightingBufferLayer::MaskMaterial(*level), LightingBufferLayer::materialWhite);
  EXPECT_EQ(LightingBufferLayer::MaskMaterial(*hidden), LightingBufferLayer::materialBlack);
  layer.effect = LightingLayerEffect::Default;
  ASSERT_TRUE(LightingBufferLayer::Prepare(*buffer, layer));
  EXPECT_EQ(LightingBufferLayer::MaskMaterial(*below), LightingBufferLayer::materialWhite);
}

// Which recorded batch holds the geometry of a box: the first one with a vertex near its centre
// (its mask triangles, or the inner ends of its shadow).
int BatchNear(const GLRecorder& recorder, float x, float y, size_t vertices) {
  const auto& batches = recorder.batches();
  for (size_t i = 0; i < batches.size(); ++i) {
    if (batches[i].vertices.size() != vertices) continue;
    for (const auto& v : batches[i].vertices)
      if (std::abs(v.position.x - x) < 0.6f && std::abs(v.position.y - y) < 0.6f) return int(i);
  }
  return -1;
}

TEST_F(DrawingOrderTest, SortedOrderDrawsANearerMaskOverAFartherShadow) {
  Box(2, 0);  // near
  Box(6, 0);  // far, in the near box's shadow
  LayerSetting layer;
  layer.renderingOrder = LightingLayerOrder::DistanceToLight;
  GLRecorder recorder;
  Draw(*buffer, layer);
  // One shadow batch (4 edges of 15 vertices) and one mask batch (2 triangles) per box.
  const int farShadow = BatchNear(recorder, 5.5f, 0, 60), nearMask = BatchNear(recorder, 2, 0, 6);
  ASSERT_GE(farShadow, 0);
  ASSERT_GE(nearMask, 0);
  EXPECT_GT(nearMask, farShadow);
  EXPECT_LT(BatchNear(recorder, 6, 0, 6), BatchNear(recorder, 1.5f, 0, 60)) << "far mask before near shadow";

  // The default order draws all shadows first, in one batch, then all shape masks in one.
  recorder.Clear();
  layer.renderingOrder = LightingLayerOrder::Default;
  Draw(*buffer, layer);
  ASSERT_EQ(recorder.batches().size(), 2u);
  EXPECT_EQ(recorder.batches()[0].vertices.size(), 120u);
  EXPECT_EQ(recorder.batches()[1].vertices.size(), 12u);
}

TEST_F(DrawingOrderTest, YAxisOrderDrawsFromTheHighestDown) {
  Box(3, -2);
  Box(-3, 4);
  Box(0, 6);
  LayerSetting layer;
  layer.renderingOrder = LightingLayerOrder::YAxis;
  layer.type = LightingLayerType::MaskOnly;
  GLRecorder recorder;
  Draw(*buffer, layer);
  EXPECT_LT(BatchNear(recorder, 0, 6, 6), BatchNear(recorder, -3, 4, 6));
  EXPECT_LT(BatchNear(recorder, -3, 4, 6), BatchNear(recorder, 3, -2, 6));
}

TEST_F(DrawingOrderTest, MeshCollidersCastThroughTheirRoutineInTheDefaultOrderOnly) {
  static int calls;
  calls = 0;
  LightingBufferRoutines::meshShadow = [](LightingBuffer2D&, LightingCollider2D&, float, float) { ++calls; };
  Box(3, 0)->shape.colliderType = ColliderType::Mesh;
  LayerSetting layer;
  Draw(*buffer, layer);
  EXPECT_EQ(calls, 1);
  layer.renderingOrder = LightingLayerOrder::DistanceToLight;
  Draw(*buffer, layer);
  EXPECT_EQ(calls, 1);
}

TEST_F(DrawingOrderTest, SortedLayerRefusesEntriesPastTheListAndDrawsTheRest) {
  engine::LogCapture log;
  for (int i = 0; i < 1025; ++i) Box(3 + 0.001f * i, 0, MaskType::None);
  LayerSetting layer;
  layer.renderingOrder = LightingLayerOrder::DistanceToLight;
  const Counts counts = DrawCounting(layer);
  EXPECT_EQ(log.CountContaining("Collider Depth Overhead!"), 2);
  EXPECT_EQ(counts.shadows, 1023);
}

// With the atlas on, a sprite mask whose atlas copy is not made yet is drawn on its own after
// the atlas batch, and the buffer's list is empty again; the next redraw takes it from the atlas.
TEST_F(DrawingOrderTest, AtlasVariantsDrawSpritesNotOnTheAtlasYetOnTheirOwn) {
  auto profile = std::make_shared<Lighting2DSettingsProfile>();
  profile->atlasSettings.lightingSpriteAtlas = true;
  Lighting2D::profile = profile;
  SpriteAtlasManager::Initialize();
  auto texture = std::make_shared<engine::Texture2D>(8, 8);
  texture->SetPixels32(std::vector<engine::Color32>(64, {255, 255, 255, 255}));
  auto* object = engine::GameObject::Create("Sprite box");
  object->transform()->SetPosition({3, 0, 0});
  object->AddComponent<engine::BoxCollider2D>();
  object->AddComponent<engine::SpriteRenderer>()->sprite =
      engine::Sprite::Create(texture, {0, 0, 8, 8}, {0.5f, 0.5f}, 8);
  object->AddComponent<LightingCollider2D>()->shape.maskType = MaskType::Sprite;
  ASSERT_TRUE(LightingBufferLayer::UseAtlas());
  light->layerSetting = {LayerSetting{}};  // the atlas stamp takes its effect from the first layer
  for (LightingLayerOrder order : {LightingLayerOrder::Default, LightingLayerOrder::DistanceToLight}) {
    SCOPED_TRACE(int(order));
    SpriteAtlasManager::Initialize();  // no copy yet
    LayerSetting layer;
    layer.renderingOrder = order;
    layer.type = LightingLayerType::MaskOnly;
    EXPECT_EQ(DrawCounting(layer).masks, 1);
    EXPECT_TRUE(buffer->partiallyBatchedList_Collider.empty());
    SpriteAtlasManager::Update();  // the atlas serves the request
    GLRecorder recorder;
    EXPECT_EQ(DrawCounting(layer).masks, 1);
    EXPECT_TRUE(buffer->partiallyBatchedList_Collider.empty());
    ASSERT_EQ(recorder.batches().size(), 1u) << "one atlas batch holds the sprite";
    EXPECT_EQ(recorder.batches()[0].vertices.size(), 6u);
  }
  Lighting2D::ResetToDefaults();
  SpriteAtlasManager::Initialize();
}

}  // namespace
}  // namespace shadow_test
