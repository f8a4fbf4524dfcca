// A light-buffer redraw cuts its shadow triangles to the octagon outside which the light's
// sprite is black: the buffer does not change, and fewer fragments are drawn.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/render/render_texture.h"
#include "lighting/collider/lighting_collider_2d.h"
#include "lighting/buffer/lighting_buffer_plan.h"
#include "lighting/shadow/lighting_buffer_shadow.h"
#include "lighting/source/light_fixture.h"

namespace {

using engine::Object;
using light_test::LightTest;

class ShadowDarkCorners : public LightTest {
 protected:
  static void Box(engine::Vector3 position, engine::Vector2 size) { BoxCaster(position, size); }

  struct Redraw {
    std::vector<int> levels;
    GLuint fragments = 0;
    double darkBeyond = 0;
  };

  // One light's buffer after its redraw, with the fast paths or plainly, and the fragments of
  // the frames that drew it.
  static Redraw Draw(bool clip) {
    Lighting2D::plainLightBuffers = !clip;
    LightingSource2D* light = Light({0, 0, 0}, 5);
    const GLuint drawn = RunFramesCountingFragments(2);
    Lighting2D::plainLightBuffers = false;
    Redraw out;
    out.fragments = drawn;
    if (light->buffer) out.darkBeyond = LightingBufferPlan::For(*light->buffer).darkBeyond;
    if (light->buffer && light->buffer->renderTexture)
      for (const engine::Color& c : light->buffer->renderTexture->ReadColors())
        out.levels.push_back(static_cast<int>(std::lround(c.r * 255)));
    Object::DestroyImmediate(light->gameObject());
    return out;
  }
};

TEST_F(ShadowDarkCorners, CutShadowsChangeNoPixelAndDrawFewerFragments) {
  Lighting2D::lightingSourceSettings.fixedLightTextureSize = LightingSourceTextureSize::px128;
  MainCamera();
  // Boxes whose shadows and penumbrae run into all four corners of the buffer, and one near
  // the light whose shadow crosses the octagon's side.
  Box({2, 2, 0}, {0.5f, 0.5f});
  Box({-2.5f, 2, 0}, {0.4f, 0.8f});
  Box({-2, -2.5f, 0}, {0.6f, 0.6f});
  Box({3, -1.5f, 0}, {0.3f, 0.3f});
  Box({0.8f, 0, 0}, {0.2f, 0.4f});
  Draw(true);  // the atlas and the materials are made in the first frames
  const Redraw whole = Draw(false);
  const Redraw cut = Draw(true);
  // The default sprite is black in the buffer's corners.
  EXPECT_GT(cut.darkBeyond, LightingBufferShadow::visibleHalfSize) << "past the circle the sprite's corners are black in";
  EXPECT_LT(cut.darkBeyond, LightingBufferShadow::visibleHalfSize * 1.25) << "the corners are cut";
  ASSERT_EQ(whole.levels.size(), 128u * 128u);
  ASSERT_EQ(cut.levels.size(), whole.levels.size());
  int worst = 0, dark = 0;
  for (std::size_t i = 0; i < whole.levels.size(); ++i) {
    worst = std::max(worst, std::abs(whole.levels[i] - cut.levels[i]));
    dark += whole.levels[i] < 8;
  }
  EXPECT_LE(worst, 2) << "a cut triangle showed";
  EXPECT_GT(dark, 4000);  // the shadows and the dark corners are there
  // The whole frames are counted (light map and composite included): the corners' shadows
  // are some thousands of the buffer's 16384 pixels.
  EXPECT_LT(cut.fragments + 1000, whole.fragments) << cut.fragments << " of " << whole.fragments;
}

}  // namespace
