#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/render/render_texture.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "lighting/buffer/lighting_buffer_plan.h"
#include "lighting/source/light_fixture.h"

namespace light_test {
namespace {

// Lights drawn into small buffers, read back.
class LightSpritePassTest : public LightTest {
 protected:
  void SetUp() override {
    LightTest::SetUp();
    // Lets the light's own textureSize decide the buffer's size; Level and the size checks count
    // on 128 × 128.
    Lighting2D::lightingSourceSettings.fixedLightBufferSize = false;
    MainCamera();
    light = Light({0, 0, 0}, 2);
    light->textureSize = LightingSourceTextureSize::px128;
  }

  // The buffer's grey level at a point given in units of the light's size from its centre.
  float Level(const std::vector<engine::Color>& pixels, float x, float y) const {
    const int side = 128;
    // Maps -1 to 1 onto pixels 0 to 127: 0 gives 64 and 0.5 gives 96. A value of 1 would give 128,
    // one past the row, so it is clamped to 127.
    const int px = std::clamp(int((x + 1) * 0.5f * side), 0, side - 1);
    const int py = std::clamp(int((y + 1) * 0.5f * side), 0, side - 1);
    return pixels[std::size_t(py * side + px)].r;
  }

  std::vector<engine::Color> Drawn() {
    RunFrames(1);
    EXPECT_TRUE(light->buffer);
    // Without a buffer the result is empty, so the failure is reported without reading through a
    // null handle.
    return light->buffer ? light->buffer->renderTexture->ReadColors() : std::vector<engine::Color>();
  }


  static LightingCollider2D* Box(Vector3 position, MaskType mask) { return BoxCaster(position, {0.4f, 0.4f}, mask); }

  LightingSource2D* light = nullptr;
};

TEST_F(LightSpritePassTest, TheDefaultLightIsWhiteAtTheCentreAndBlackFromItsCircleOut) {
  const auto pixels = Drawn();
  ASSERT_EQ(pixels.size(), 128u * 128u);
  EXPECT_GT(Level(pixels, 0, 0), 0.95f);
  EXPECT_NEAR(Level(pixels, 0.5f, 0), 0.5f, 0.1f);
  EXPECT_LT(Level(pixels, 0.99f, 0.99f), 0.02f);
  EXPECT_LT(Level(pixels, -0.99f, -0.99f), 0.02f);
}

TEST_F(LightSpritePassTest, ATurnedLightLeavesNoCornerUncoveredAtAnyAngle) {
  light->rotationEnabled = true;
  // A square turned inside a square of equal size leaves the corners bare, worst at 45°, where
  // full cover takes a side √2 times as long.
  for (float angle : {0.0f, 10.0f, 30.0f, 45.0f, 60.0f, 89.0f, 135.0f, 200.0f, 290.0f, 333.0f}) {
    SCOPED_TRACE(angle);
    light->transform()->SetEulerAngles({0, 0, angle});
    const auto pixels = Drawn();
    ASSERT_EQ(pixels.size(), 128u * 128u);
    EXPECT_GT(Level(pixels, 0, 0), 0.95f);
    float brightestOutside = 0;
    for (int y = 0; y < 128; ++y)
      for (int x = 0; x < 128; ++x) {
        // Pixel centres run from about -0.992 to 0.992. The limit of 1.05 on the squared distance
        // is a radius of about 1.025, which keeps the light's rim out of the check.
        const float u = (x + 0.5f) / 64 - 1, v = (y + 0.5f) / 64 - 1;
        if (u * u + v * v > 1.05f) brightestOutside = std::max(brightestOutside, pixels[std::size_t(y * 128 + x)].r);
      }
    EXPECT_LT(brightestOutside, 0.03f);  // the clear colour (white) shows nowhere outside the light
  }
}

TEST_F(LightSpritePassTest, FlipsMirrorTheSprite) {
  // A sprite lit only in its left half.
  auto texture = std::make_shared<engine::Texture2D>(8, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) texture->SetPixel(x, y, x < 4 ? engine::Color::white() : engine::Color::black());
  texture->filterMode = engine::FilterMode::Point;
  texture->Apply();
  light->sprite = engine::Sprite::Create(texture, {0, 0, 8, 8});
  auto pixels = Drawn();
  EXPECT_GT(Level(pixels, -0.5f, 0), 0.95f);
  EXPECT_LT(Level(pixels, 0.5f, 0), 0.05f);
  light->spriteFlipX = true;
  pixels = Drawn();
  EXPECT_LT(Level(pixels, -0.5f, 0), 0.05f);
  EXPECT_GT(Level(pixels, 0.5f, 0), 0.95f);
}

// Shadows only darken, so the sprite may go down first instead of being multiplied over them
// last: the buffer is the same to rounding, and fewer fragments are drawn. In the default order
// the sprite waits for the fills and goes down where they left room (they mark their pixels);
// in the sorted order, whose shadows are drawn as they come, it goes down before them.
TEST_F(LightSpritePassTest, TheSpriteLaidDownFirstGivesTheSameBuffer) {
  Box({0.8f, 0.3f, 0}, MaskType::None);
  Box({-0.6f, -0.9f, 0}, MaskType::None);
  Box({0.2f, -1.2f, 0}, MaskType::None);
  RunFrames(2);  // the atlas and the materials are made in the first frames
  for (LightingLayerOrder order : {LightingLayerOrder::Default, LightingLayerOrder::DistanceToLight}) {
    SCOPED_TRACE(order == LightingLayerOrder::Default ? "default order" : "sorted order");
    LayerSetting layer;
    layer.renderingOrder = order;
    light->layerSetting = {layer};
    const Redrawn fast = Redraw({light}, false);
    ASSERT_TRUE(light->buffer);
    EXPECT_EQ(LightingBufferPlan::For(*light->buffer).sprite, order == LightingLayerOrder::Default
                                                                  ? LightingBufferPlan::Sprite::AfterFills
                                                                  : LightingBufferPlan::Sprite::First);
    const Redrawn plain = Redraw({light}, true);
    ASSERT_EQ(fast.levels[0].size(), 128u * 128u);
    EXPECT_LE(CompareLevels(fast.levels[0], plain.levels[0]).worst, 2);
    EXPECT_GT(DarkPixels(plain.levels[0], 8), 3000);  // the shadows and the dark corners are there
    // The whole frame counts; the sprite alone is a few thousand of the buffer's 16384 pixels.
    EXPECT_LT(fast.fragments + 1000, plain.fragments) << fast.fragments << " of " << plain.fragments;
  }
}

// A mesh's shadow is not held with the others: a sprite waiting for the held fills would cover
// it. The sprite goes down first then, and the shadow stays.
TEST_F(LightSpritePassTest, AMeshShadowIsNotCoveredByTheSprite) {
  RunFrames(2);
  const std::vector<int> empty = Redraw({light}, true).levels[0];
  for (bool skinned : {false, true}) {
    SCOPED_TRACE(skinned ? "skinned mesh" : "mesh");
    LightingCollider2D* mesh = MeshCaster({0.6f, 0.2f, 0}, 0.4f, skinned);
    for (bool withBox : {false, true}) {  // with a held shadow beside it, and without
      SCOPED_TRACE(withBox ? "and a box" : "alone");
      LightingCollider2D* box = withBox ? Box({-0.6f, -0.9f, 0}, MaskType::None) : nullptr;
      const Redrawn fast = Redraw({light}, false);
      ASSERT_TRUE(light->buffer);
      EXPECT_EQ(LightingBufferPlan::For(*light->buffer).sprite, LightingBufferPlan::Sprite::First);
      const Redrawn plain = Redraw({light}, true);
      EXPECT_GT(DarkPixels(plain.levels[0]), DarkPixels(empty) + 1000) << "the plain buffer shows the shadow";
      const Difference d = CompareLevels(fast.levels[0], plain.levels[0]);
      EXPECT_LE(d.beyond, 4) << "worst " << d.worst;
      if (box) engine::Object::DestroyImmediate(box->gameObject());
    }
    engine::Object::DestroyImmediate(mesh->gameObject());
  }
}

// Masks are lit by the sprite multiplied over them, and a turned light needs its black bands.
TEST_F(LightSpritePassTest, TheSpriteGoesLastWhereMasksOrTurningNeedIt) {
  struct Case {
    const char* what;
    Vector3 box;
    MaskType mask;
    bool rotation;
    bool first;
  } cases[] = {
      {"a box without a mask", {0.8f, 0.3f, 0}, MaskType::None, false, true},
      {"a masked box in reach", {0.8f, 0.3f, 0}, MaskType::Collider, false, false},
      {"a masked box far away", {30, 0, 0}, MaskType::Collider, false, true},
      {"a turned light", {0.8f, 0.3f, 0}, MaskType::None, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LightingCollider2D* box = Box(c.box, c.mask);
    light->rotationEnabled = c.rotation;
    RunFrames(1);
    ASSERT_TRUE(light->buffer);
    EXPECT_EQ(LightingBufferPlan::For(*light->buffer).sprite != LightingBufferPlan::Sprite::Last, c.first);
    engine::Object::DestroyImmediate(box->gameObject());
  }
}

}  // namespace
}  // namespace light_test
