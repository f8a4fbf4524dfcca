// Light buffers drawn with the fast paths match the same buffers drawn plainly
// (Lighting2D::plainLightBuffers), pass after pass as the drawing order reads.
#include <gtest/gtest.h>

#include <vector>

#include "lighting/source/light_fixture.h"

namespace light_test {
namespace {

class FastAndPlainBuffers : public LightTest {
 protected:
  void SetUp() override {
    LightTest::SetUp();
    Lighting2D::lightingSourceSettings.fixedLightTextureSize = LightingSourceTextureSize::px128;
    MainCamera();
  }

  static LightingSource2D* LightWithLayer(Vector3 position, LightingLayerOrder order, const char* name) {
    LightingSource2D* light = Light(position, 2, name);
    LayerSetting layer;
    layer.renderingOrder = order;
    light->layerSetting = {layer};
    return light;
  }
};

// With the atlas on, a default-order layer that casts nothing stops holding all the same: the
// next shadows drawn anywhere (a sorted layer of another light) are drawn into their own buffer.
TEST_F(FastAndPlainBuffers, ALayerThatCastsNothingHoldsNoShadowForAnotherLight) {
  AtlasOn();
  LightingSource2D* sorted = LightWithLayer({0, 0, 0}, LightingLayerOrder::DistanceToLight, "Sorted");
  LightingSource2D* empty = LightWithLayer({7, 0, 0}, LightingLayerOrder::Default, "Empty");
  BoxCaster({0.8f, 0.3f, 0}, {0.4f, 0.4f});
  RunFrames(2);  // the atlas and the materials are made in the first frames
  const std::vector<LightingSource2D*> lights = {sorted, empty};
  const Redrawn plain = Redraw(lights, true);
  Redraw(lights, false);  // whichever buffer is drawn first, the second frame shows a leak
  const Redrawn fast = Redraw(lights, false);
  EXPECT_GT(DarkPixels(plain.levels[0]), DarkPixels(plain.levels[1]) + 500) << "the box's shadow";
  for (std::size_t i = 0; i < lights.size(); ++i) {
    SCOPED_TRACE(lights[i]->gameObject()->name);
    const Difference d = CompareLevels(fast.levels[i], plain.levels[i]);
    EXPECT_LE(d.beyond, 4) << "worst " << d.worst;
  }
}

}  // namespace
}  // namespace light_test
