// Leaving out the casters hidden in other casters' umbra, and cutting away the parts of shadows
// that fall in a nearer caster's umbra, changes no pixel of a light buffer: the default order
// (which leaves them out) draws what the sorted order (which draws every caster) draws.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

#include "engine/render/render_texture.h"
#include "lighting/collider/lighting_collider_2d.h"
#include "lighting/source/light_fixture.h"

namespace {

using engine::Object;
using light_test::LightTest;

class ShadowOcclusionPixels : public LightTest {
 protected:
  static void Box(engine::Vector3 position, engine::Vector2 size) { BoxCaster(position, size); }

  // Shadow polygons drawn since the counters were reset.
  static long long Shadows() {
    for (int i = 0; i < LightingDebug::counterCount; ++i)
      if (LightingDebug::counters[i].value == &LightingDebug::shadowGenerations)
        return LightingDebug::total.counts[i] + LightingDebug::shadowGenerations;
    return -1;
  }

  // The light's buffer after one redraw with the layer in this order, as grey levels, and the
  // fragments of the frames that drew it.
  std::vector<int> Buffer(LightingLayerOrder order, GLuint* fragments = nullptr) {
    LightingSource2D* light = Light({0, 0, 0}, 5);
    LayerSetting layer;
    layer.renderingOrder = order;
    light->layerSetting = {layer};
    const GLuint drawn = RunFramesCountingFragments(2);
    if (fragments) *fragments = drawn;
    std::vector<int> levels;
    if (!light->buffer || !light->buffer->renderTexture) return levels;
    for (const engine::Color& c : light->buffer->renderTexture->ReadColors())
      levels.push_back(static_cast<int>(std::lround(c.r * 255)));
    Object::DestroyImmediate(light->gameObject());
    return levels;
  }
};

TEST_F(ShadowOcclusionPixels, HiddenCastersChangeNoPixel) {
  Lighting2D::lightingSourceSettings.fixedLightTextureSize = LightingSourceTextureSize::px128;
  MainCamera();
  Box({2.5f, 0, 0}, {0.4f, 2});        // the occluder, ±23.5° as seen from the light
  Box({4, 0, 0}, {0.4f, 0.4f});         // hidden: ±5.4°, and its penumbra of 15°
  Box({4, 1.2f, 0}, {0.4f, 0.4f});      // its penumbra reaches past the umbra: drawn
  Box({1.5f, 0, 0}, {0.2f, 0.2f});      // in front of the occluder: drawn
  Box({-2, -2, 0}, {1, 1});             // elsewhere
  const std::vector<int> sorted = Buffer(LightingLayerOrder::DistanceToLight);
  const long long drawnSorted = Shadows();
  const std::vector<int> byDefault = Buffer(LightingLayerOrder::Default);
  const long long drawnDefault = Shadows() - drawnSorted;
  EXPECT_EQ(drawnDefault, drawnSorted - 1) << "one caster left out";
  ASSERT_EQ(sorted.size(), 128u * 128u);
  ASSERT_EQ(byDefault.size(), sorted.size());
  int worst = 0, dark = 0;
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    worst = std::max(worst, std::abs(sorted[i] - byDefault[i]));
    dark += sorted[i] < 8;
  }
  EXPECT_LE(worst, 2) << "the left-out caster's shadow showed";
  EXPECT_GT(dark, 500);  // the shadows are there
}

// Boxes strewn round the light as in the lighting benchmark: many shadows fall partly into the
// umbra of nearer boxes, and their pieces there are cut away. Drawn plainly, every piece is
// drawn whole.
TEST_F(ShadowOcclusionPixels, CutShadowPiecesChangeNoPixelAndDrawFewerFragments) {
  Lighting2D::lightingSourceSettings.fixedLightTextureSize = LightingSourceTextureSize::px128;
  MainCamera();
  std::mt19937 random(7);
  std::uniform_real_distribution<float> coordinate(-7, 7);
  for (int placed = 0; placed < 24;) {
    const float x = coordinate(random), y = coordinate(random);
    if (std::fabs(x) < 1 && std::fabs(y) < 1) continue;
    Box({x, y, 0}, {0.5f, 0.5f});
    ++placed;
  }
  Buffer(LightingLayerOrder::Default);  // the atlas and the materials are made in the first frames
  const std::vector<int> sorted = Buffer(LightingLayerOrder::DistanceToLight);
  Lighting2D::plainLightBuffers = true;
  GLuint wholeFragments = 0, cutFragments = 0;
  const std::vector<int> whole = Buffer(LightingLayerOrder::Default, &wholeFragments);
  Lighting2D::plainLightBuffers = false;
  const std::vector<int> cut = Buffer(LightingLayerOrder::Default, &cutFragments);
  ASSERT_EQ(sorted.size(), 128u * 128u);
  ASSERT_EQ(whole.size(), sorted.size());
  ASSERT_EQ(cut.size(), sorted.size());
  int worst = 0, worstWhole = 0, dark = 0;
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    worst = std::max(worst, std::abs(sorted[i] - cut[i]));
    worstWhole = std::max(worstWhole, std::abs(whole[i] - cut[i]));
    dark += sorted[i] < 8;
  }
  EXPECT_LE(worst, 2) << "a cut piece showed";
  EXPECT_LE(worstWhole, 2) << "a cut piece showed";
  EXPECT_GT(dark, 4000);  // the shadows are there
  // The whole frames are counted (light map and composite included).
  EXPECT_LT(cutFragments + 1000, wholeFragments) << cutFragments << " of " << wholeFragments;
}

}  // namespace
