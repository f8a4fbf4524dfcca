/*
 * Checks when a light counts as seen, when it takes or gives back its light buffer, and which
 * changes make that buffer redraw. Most tests run whole frames on a small scene, because buffers
 * are handed out and drawn inside a frame, then read the redraw counter, the buffer pool's counts
 * and the light's handles. The counter runs on through a test, so changes made midway are judged
 * by the difference from a saved value.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/render_texture.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "lighting/source/light_fixture.h"

namespace light_test {
namespace {

using engine::Camera;

using LightSourceTest = LightTest;

TEST_F(LightSourceTest, InCameraIsStrictAtTwiceTheCameraSizePlusTheLightSize) {
  Camera* camera = MainCamera({0, 0, -10}, 5);
  LightingSource2D* light = Light({0, 0, 0}, 5);
  struct Case {
    engine::Vector3 position;
    bool seen;
  };
  // The limit here is 2 × 5 + 5 = 15, measured as a round distance in x and y: (9, 12) lies
  // exactly 15 away and fails, (-10.5, 10.5) about 14.85 away and passes. Counting its z of 3
  // would put the third case about 15.2 away, so depth must stay out of it.
  for (const Case& c : {Case{{14.9f, 0, 0}, true}, Case{{15, 0, 0}, false}, Case{{0, -14.9f, 3}, true},
                        Case{{9, 12, 0}, false}, Case{{-10.5f, 10.5f, 0}, true}}) {
    light->transform()->SetPosition(c.position);
    EXPECT_EQ(light->InCamera(camera), c.seen) << c.position.x << ", " << c.position.y;
    EXPECT_EQ(light->InAnyCamera(), c.seen);
  }
  EXPECT_FALSE(light->InCamera(nullptr));
  camera->gameObject()->tag = "Untagged";  // the manager serves the main camera: there is none
  light->transform()->SetPosition({0, 0, 0});
  EXPECT_FALSE(light->InAnyCamera());
}

TEST_F(LightSourceTest, StaticLightsAreDrawnOnceEach) {
  MainCamera();
  Light({-2, 0, 0});
  Light({2, 1, 0});
  RunFrames(100);
  EXPECT_EQ(BufferUpdates(), 2);
  EXPECT_EQ(FBOManager::GetCount(), 2);
}

TEST_F(LightSourceTest, OnlyChangesOfShapeRedraw) {
  MainCamera();
  LightingSource2D* light = Light({1, 1, 0});
  RunFrames(2);
  ASSERT_EQ(BufferUpdates(), 1);
  struct Case {
    const char* change;
    void (*apply)(LightingSource2D&);
    bool redraws;
  };
  // The cases run in order on one light, so each starts from what the earlier ones left. The last
  // relies on this: the case before it has already put the light at (3, 3, 0), so the same request
  // changes nothing.
  const Case cases[] = {
      {"move by 0.9e-5", [](LightingSource2D& l) { l.transform()->SetPosition(l.transform()->position() + Vector3{0.9e-5f, 0, 0}); }, false},
      {"move by 2e-5", [](LightingSource2D& l) { l.transform()->SetPosition(l.transform()->position() + Vector3{0, 2e-5f, 0}); }, true},
      {"alpha", [](LightingSource2D& l) { l.lightAlpha = 0.3f; }, false},
      {"colour", [](LightingSource2D& l) { l.lightColor = {1, 0, 0, 1}; }, false},
      {"turn", [](LightingSource2D& l) { l.transform()->SetEulerAngles({0, 0, 30}); }, true},
      {"size", [](LightingSource2D& l) { l.lightSize = 4; }, true},
      {"flip", [](LightingSource2D& l) { l.spriteFlipY = true; }, true},
      {"sprite", [](LightingSource2D& l) { l.sprite = engine::Sprite::Create(std::make_shared<engine::Texture2D>(4, 4), {0, 0, 4, 4}); }, true},
      {"move request", [](LightingSource2D& l) { l.movement.SetPosition({3, 3, 0}); }, true},
      {"move request to where it is", [](LightingSource2D& l) { l.movement.SetPosition({3, 3, 0}); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    const long long before = BufferUpdates();
    c.apply(*light);
    // Running on past the first frame also catches a change that redraws again and again instead
    // of once.
    RunFrames(3);
    EXPECT_EQ(BufferUpdates() - before, c.redraws ? 1 : 0);
  }
  EXPECT_EQ(light->transform()->position(), Vector3(3, 3, 0));
}

TEST_F(LightSourceTest, SlowDriftRedrawsOnceItAddsUpPastTheThreshold) {
  MainCamera();
  LightingSource2D* light = Light();
  RunFrames(1);
  const long long before = BufferUpdates();
  // A step of 4e-6 is too small to redraw by itself. Measured from the place last drawn, the
  // distance grows 4e-6, 8e-6, 1.2e-5 and passes the threshold on the third step; measured from
  // the previous frame it would stay at 4e-6 and the drift would never show.
  for (int i = 0; i < 3; ++i) {
    light->transform()->SetPosition(light->transform()->position() + Vector3{4e-6f, 0, 0});
    RunFrames(1);
  }
  EXPECT_EQ(BufferUpdates() - before, 1);  // 1.2e-5 from the last drawn place after three steps
}

TEST_F(LightSourceTest, ARedrawAskedForWhileTheEngineIsOffHappensOnceItIsBack) {
  MainCamera();
  LightingSource2D* light = Light();
  LightingManager2D::Get()->disableEngine = true;
  RunFrames(3);
  EXPECT_EQ(BufferUpdates(), 0);
  EXPECT_TRUE(light->buffer);  // the buffer is held meanwhile
  // The request stays set while nothing can draw it, so it is not lost. Once drawn it must not
  // come back: three more frames give one redraw, not three.
  EXPECT_TRUE(light->movement.update);
  LightingManager2D::Get()->disableEngine = false;
  RunFrames(3);
  EXPECT_EQ(BufferUpdates(), 1);
}

TEST_F(LightSourceTest, ALightOutOfViewReturnsItsBufferAndTakesAFreeOneWhenBack) {
  MainCamera();
  LightingSource2D* a = Light({0, 0, 0}, 5, "A");
  RunFrames(1);
  ASSERT_TRUE(a->buffer);
  a->transform()->SetPosition({40, 0, 0});
  RunFrames(1);
  EXPECT_FALSE(a->buffer);
  EXPECT_FALSE(a->inScreen);
  EXPECT_EQ(FBOManager::GetFreeCount(), 1);
  LightingSource2D* b = Light({1, 0, 0}, 5, "B");  // takes the freed buffer
  // A returns in the same frame in which B first needs a buffer, with one free buffer between
  // them. The two must not share it, so the pool has to grow to 2 with none left free.
  a->transform()->SetPosition({0, 0, 0});
  const long long before = BufferUpdates();
  RunFrames(1);
  ASSERT_TRUE(a->buffer);
  ASSERT_TRUE(b->buffer);
  EXPECT_NE(a->buffer.get(), b->buffer.get());
  EXPECT_EQ(a->buffer->lightSource.get(), a);
  EXPECT_FALSE(a->buffer->free);
  EXPECT_TRUE(a->inScreen);
  EXPECT_EQ(FBOManager::GetCount(), 2);
  EXPECT_EQ(FBOManager::GetFreeCount(), 0);
  EXPECT_EQ(BufferUpdates() - before, 2);  // both drawn in the frame they took their buffers
}

TEST_F(LightSourceTest, DisablingALightFreesItsBuffer) {
  MainCamera();
  LightingSource2D* light = Light();
  RunFrames(1);
  // A separate handle is needed because disabling clears the light's own, and the buffer is
  // inspected after that.
  engine::Ref<LightingBuffer2D> buffer = light->buffer;
  // No frame runs after this call, so the release, the camera's switch-off and the removal from
  // the list must be done when it returns.
  light->SetEnabled(false);
  EXPECT_FALSE(light->buffer);
  EXPECT_FALSE(light->inScreen);
  ASSERT_TRUE(buffer);
  EXPECT_TRUE(buffer->free);
  EXPECT_FALSE(buffer->lightSource);
  EXPECT_FALSE(buffer->bufferCamera->enabled());
  EXPECT_TRUE(LightingSource2D::GetList().empty());
}

TEST_F(LightSourceTest, ALightWhoseBufferWasDestroyedTakesANewOneAndDrawsIt) {
  MainCamera();
  LightingSource2D* light = Light();
  RunFrames(1);
  engine::Object::DestroyImmediate(light->buffer->gameObject());
  EXPECT_FALSE(light->buffer);  // a handle: reads as none, never dangles
  const long long before = BufferUpdates();
  RunFrames(1);
  ASSERT_TRUE(light->buffer);
  EXPECT_EQ(light->buffer->lightSource.get(), light);
  EXPECT_EQ(BufferUpdates() - before, 1);
}

TEST_F(LightSourceTest, AfterAnHdrChangeALightDrawsIntoANewHdrBuffer) {
  MainCamera();
  LightingSource2D* light = Light();
  RunFrames(1);
  engine::Ref<LightingBuffer2D> old = light->buffer;
  ASSERT_TRUE(old);
  Lighting2D::commonSettings.hdr = true;
  const long long before = BufferUpdates();
  RunFrames(2);
  EXPECT_FALSE(old);  // destroyed with the change, and read as none
  ASSERT_TRUE(light->buffer);
  EXPECT_TRUE(light->buffer->gameObject()->name.starts_with("HDR Buffer "));
  EXPECT_TRUE(light->buffer->renderTexture->isHDR());
  EXPECT_EQ(BufferUpdates() - before, 1);
}

TEST_F(LightSourceTest, ALightWithoutAUsableSpriteUsesTheDefaultLight) {
  LightingSource2D* light = Light();
  const auto& sprite = light->GetSprite();
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->name, "gfx_light");
  EXPECT_EQ(LightingSource2D::GetDefaultSprite(), sprite);
  // A sprite whose texture is gone is replaced too.
  auto texture = std::make_shared<engine::Texture2D>(4, 4);
  light->sprite = engine::Sprite::Create(texture, {0, 0, 4, 4});
  // The light still holds a sprite after this; only the texture behind it is gone. A null test on
  // the sprite alone would let it through, so GetSprite has to look at the texture too.
  engine::Object::DestroyImmediate(texture.get());
  EXPECT_EQ(light->GetSprite(), sprite);
}

TEST_F(LightSourceTest, StartFillsEmptyLayerEntriesWithTheDefaultLayer) {
  MainCamera();
  LightingSource2D* light = Light();
  LayerSetting second;
  second.layerID = LightingLayer::Layer3;
  // Set after the component is added and before the first frame, which is when the empty entry
  // gets filled. The list keeps its length and order, and the entry that has a value keeps its
  // Layer3.
  light->layerSetting = {std::nullopt, second};
  RunFrames(1);
  ASSERT_EQ(light->layerSetting.size(), 2u);
  ASSERT_TRUE(light->layerSetting[0]);
  EXPECT_EQ(light->layerSetting[0]->layerID, LightingLayer::Layer1);
  EXPECT_EQ(light->layerSetting[0]->maskEffectDistance, 1);
  EXPECT_EQ(light->layerSetting[1]->layerID, LightingLayer::Layer3);
}

TEST_F(LightSourceTest, ALightThatAsksIsSwitchedOffAndOnWithItsObjectsVisibility) {
  MainCamera({0, 0, -10}, 5);
  LightingSource2D* light = Light();
  light->disableWhenInvisible = true;
  auto* r = light->gameObject()->AddComponent<engine::SpriteRenderer>();
  r->sprite = engine::Sprite::Create(std::make_shared<engine::Texture2D>(100, 100), {0, 0, 100, 100});
  RunFrames(2);
  EXPECT_TRUE(light->enabled());
  light->transform()->SetPosition({30, 0, 0});
  RunFrames(2);
  EXPECT_FALSE(light->enabled());
  EXPECT_FALSE(light->buffer);
  light->transform()->SetPosition({0, 0, 0});
  RunFrames(2);
  EXPECT_TRUE(light->enabled());
  EXPECT_TRUE(light->buffer);
  // Without the setting, visibility leaves the switch alone.
  light->disableWhenInvisible = false;
  // The same move switched the light off above; now it must stay enabled although it is out of
  // view.
  light->transform()->SetPosition({30, 0, 0});
  RunFrames(2);
  EXPECT_TRUE(light->enabled());
}

}  // namespace
}  // namespace light_test
