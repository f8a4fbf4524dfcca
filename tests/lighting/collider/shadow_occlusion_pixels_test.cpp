// Leaving out the casters hidden in other casters' umbra changes no pixel of a light buffer:
// the default order (which leaves them out) draws what the sorted order (which draws every
// caster) draws.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/physics/box_collider2d.h"
#include "engine/render/render_texture.h"
#include "lighting/collider/lighting_collider_2d.h"
#include "lighting/source/light_fixture.h"

namespace {

using engine::GameObject;
using engine::Object;
using light_test::LightTest;

class ShadowOcclusionPixels : public LightTest {
 protected:
  static void Box(engine::Vector3 position, engine::Vector2 size) {
    GameObject* go = GameObject::Create("Box");
    go->transform()->SetPosition(position);
    go->AddComponent<engine::BoxCollider2D>()->SetSize(size);
    go->AddComponent<LightingCollider2D>()->shape.maskType = MaskType::None;
  }

  // Shadow polygons drawn since the counters were reset.
  static long long Shadows() {
    for (int i = 0; i < LightingDebug::counterCount; ++i)
      if (LightingDebug::counters[i].value == &LightingDebug::shadowGenerations)
        return LightingDebug::total.counts[i] + LightingDebug::shadowGenerations;
    return -1;
  }

  // The light's buffer after one redraw with the layer in this order, as grey levels.
  std::vector<int> Buffer(LightingLayerOrder order) {
    LightingSource2D* light = Light({0, 0, 0}, 5);
    LayerSetting layer;
    layer.renderingOrder = order;
    light->layerSetting = {layer};
    RunFrames(2);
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

}  // namespace
