#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/render/render_texture.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "lighting/source/light_fixture.h"
#include "lighting/shadow/lighting_buffer_shadow.h"
#include "lighting/source/lighting_source_texture.h"

namespace light_test {
namespace {

// Lights drawn into small buffers, read back.
class LightSpritePassTest : public LightTest {
 protected:
  void SetUp() override {
    LightTest::SetUp();
    Lighting2D::lightingSourceSettings.fixedLightBufferSize = false;
    MainCamera();
    light = Light({0, 0, 0}, 2);
    light->textureSize = LightingSourceTextureSize::px128;
  }

  // The buffer's grey level at a point given in units of the light's size from its centre.
  float Level(const std::vector<engine::Color>& pixels, float x, float y) const {
    const int side = 128;
    const int px = std::clamp(int((x + 1) * 0.5f * side), 0, side - 1);
    const int py = std::clamp(int((y + 1) * 0.5f * side), 0, side - 1);
    return pixels[std::size_t(py * side + px)].r;
  }

  std::vector<engine::Color> Drawn() {
    RunFrames(1);
    EXPECT_TRUE(light->buffer);
    return light->buffer ? light->buffer->renderTexture->ReadColors() : std::vector<engine::Color>();
  }

  void TearDown() override {
    LightingSourceTexture::drawFirst = true;
    LightingBufferShadow::markFills = true;
    LightTest::TearDown();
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
  for (float angle : {0.0f, 10.0f, 30.0f, 45.0f, 60.0f, 89.0f, 135.0f, 200.0f, 290.0f, 333.0f}) {
    SCOPED_TRACE(angle);
    light->transform()->SetEulerAngles({0, 0, angle});
    const auto pixels = Drawn();
    ASSERT_EQ(pixels.size(), 128u * 128u);
    EXPECT_GT(Level(pixels, 0, 0), 0.95f);
    float brightestOutside = 0;
    for (int y = 0; y < 128; ++y)
      for (int x = 0; x < 128; ++x) {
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
// last: the buffer is the same to rounding.
// In the default order the sprite waits for the fills and goes down where they left room; in
// the sorted order, whose shadows are drawn at once, it goes down before them.
TEST_F(LightSpritePassTest, TheSpriteLaidDownFirstGivesTheSameBuffer) {
  Box({0.8f, 0.3f, 0}, MaskType::None);
  Box({-0.6f, -0.9f, 0}, MaskType::None);
  Box({0.2f, -1.2f, 0}, MaskType::None);
  for (LightingLayerOrder order : {LightingLayerOrder::Default, LightingLayerOrder::DistanceToLight}) {
    SCOPED_TRACE(order == LightingLayerOrder::Default ? "default order" : "sorted order");
    LayerSetting layer;
    layer.renderingOrder = order;
    light->layerSetting = {layer};
    LightingSourceTexture::drawFirst = true;
    light->movement.ForceUpdate();
    RunFrames(1);
    ASSERT_TRUE(light->buffer);
    EXPECT_TRUE(LightingSourceTexture::CanDrawFirst(*light->buffer));
    EXPECT_EQ(light->buffer->SpriteCanWait(), order == LightingLayerOrder::Default);
    light->movement.ForceUpdate();
    const auto first = Drawn();
    LightingSourceTexture::drawFirst = false;
    light->movement.ForceUpdate();
    const auto last = Drawn();
    ASSERT_EQ(first.size(), 128u * 128u);
    ASSERT_EQ(last.size(), first.size());
    int worst = 0, dark = 0;
    for (std::size_t i = 0; i < first.size(); ++i) {
      worst = std::max(worst, static_cast<int>(std::lround(std::fabs(first[i].r - last[i].r) * 255)));
      dark += last[i].r < 0.03f;
    }
    EXPECT_LE(worst, 2);
    EXPECT_GT(dark, 3000);  // the shadows and the dark corners are there
  }
}

// The fills mark their pixels: the waiting sprite and the wedges are not drawn there, and the
// buffer does not change.
TEST_F(LightSpritePassTest, FillsKeepTheSpriteAndTheWedgesOffTheirPixels) {
  Box({0.8f, 0.3f, 0}, MaskType::None);
  Box({-0.6f, -0.9f, 0}, MaskType::None);
  Box({0.2f, -1.2f, 0}, MaskType::None);
  RunFrames(2);  // the atlas and the materials are made in the first frames
  struct Redraw {
    std::vector<engine::Color> pixels;
    GLuint fragments = 0;
  } marked, unmarked;
  for (auto [marks, out] : {std::pair{true, &marked}, {false, &unmarked}}) {
    LightingBufferShadow::markFills = marks;
    light->movement.ForceUpdate();
    out->fragments = RunFramesCountingFragments(1);
    ASSERT_TRUE(light->buffer);
    out->pixels = light->buffer->renderTexture->ReadColors();
  }
  ASSERT_EQ(marked.pixels.size(), 128u * 128u);
  ASSERT_EQ(unmarked.pixels.size(), marked.pixels.size());
  int differing = 0, black = 0;
  for (std::size_t i = 0; i < marked.pixels.size(); ++i) {
    differing += std::lround(marked.pixels[i].r * 255) != std::lround(unmarked.pixels[i].r * 255);
    black += marked.pixels[i].r == 0;
  }
  EXPECT_EQ(differing, 0);
  EXPECT_GT(black, 3000);
  // The three fills cover some thousands of the buffer's 16384 pixels (the whole frame counts).
  EXPECT_LT(marked.fragments + 1000, unmarked.fragments) << marked.fragments << " of " << unmarked.fragments;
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
    EXPECT_EQ(LightingSourceTexture::CanDrawFirst(*light->buffer), c.first);
    engine::Object::DestroyImmediate(box->gameObject());
  }
}

}  // namespace
}  // namespace light_test
