#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/render/screen_buffer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "lighting/source/light_fixture.h"

namespace light_test {
namespace {

// The whole image under the light map: a white picture fills the view, so every pixel of the
// screen shows the light map itself (black darkness, one light at the centre).
class LightBrightnessTest : public LightTest {
 protected:
  void SetUp() override {
    LightTest::SetUp();
    MainCamera({0, 0, -10}, 5);
    WhiteBackdrop();
    light = Light({0, 0, 0}, 5);
    light->lightColor = {0.25f, 0.25f, 0.25f, 1};
  }

  // Red, green and blue at the centre of the screen after one more frame, 0 to 1.
  engine::Color Centre() {
    RunFrames(1);
    auto image = engine::ScreenBuffer::ReadPixels();
    if (!image) return {};
    return image->GetPixel(image->width() / 2, image->height() / 2);
  }

  LightingSource2D* light = nullptr;
};

TEST_F(LightBrightnessTest, StrengthAndTintShowInTheFrameTheyChangeWithoutARedraw) {
  RunFrames(2);
  const long long drawn = BufferUpdates();
  ASSERT_EQ(drawn, 1);
  // The additive quad adds 2 × colour × lightAlpha (its tint alpha is lightAlpha × 0.5).
  struct Case {
    const char* change;
    engine::Color color;
    float alpha;
    engine::Color expected;
  };
  for (const Case& c : {Case{"as made", {0.25f, 0.25f, 0.25f, 1}, 1, {0.5f, 0.5f, 0.5f, 1}},
                        Case{"dimmer", {0.25f, 0.25f, 0.25f, 1}, 0.5f, {0.25f, 0.25f, 0.25f, 1}},
                        Case{"red", {0.4f, 0, 0, 1}, 1, {0.8f, 0, 0, 1}},
                        Case{"colour alpha 0", {0.25f, 0.25f, 0.25f, 0}, 1, {0.5f, 0.5f, 0.5f, 1}},
                        Case{"off", {0.25f, 0.25f, 0.25f, 1}, 0, {0, 0, 0, 1}}}) {
    SCOPED_TRACE(c.change);
    light->lightColor = c.color;
    light->lightAlpha = c.alpha;
    const engine::Color got = Centre();
    EXPECT_NEAR(got.r, c.expected.r, 0.03f);
    EXPECT_NEAR(got.g, c.expected.g, 0.03f);
    EXPECT_NEAR(got.b, c.expected.b, 0.03f);
  }
  EXPECT_EQ(BufferUpdates(), drawn);  // the buffer was drawn once, at the start
}

TEST_F(LightBrightnessTest, ALightThatMovedShowsItsNewBufferInThatFrame) {
  RunFrames(2);
  ASSERT_GT(Centre().r, 0.45f);
  light->transform()->SetPosition({20, 0, 0});  // out of view: the buffer goes back
  EXPECT_LT(Centre().r, 0.03f);
  light->transform()->SetPosition({0, 0, 0});
  EXPECT_GT(Centre().r, 0.45f);  // a fresh buffer, drawn and shown in the same frame
  light->transform()->SetPosition({4.9f, 0, 0});
  EXPECT_LT(Centre().r, 0.03f);  // its dark rim now covers the centre
}

}  // namespace
}  // namespace light_test
