/*
 * Gives the rendering tests a headless context of 64 × 48 pixels, builders for simple scenes and a
 * tolerant colour comparison. A test places cameras and sprites in the world, then Frame renders
 * them and hands back the screen image, whose pixels are checked with Near against Rgb values.
 * World units equal pixels throughout, so expected positions can be read straight from the scene.
 * The world is shared by all tests, which is why it is emptied after each one, and a log message
 * containing "GL:" fails the test that caused it.
 */
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/platform/graphics_device.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/screen_buffer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"

namespace render_test {

using namespace engine;

// A headless context with a small screen, and a camera that maps one world unit to one pixel
// with world (0, 0) at the bottom-left corner of the screen.
class HeadlessTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 64;
  static constexpr int kHeight = 48;

  void SetUp() override { ASSERT_TRUE(GraphicsDevice::InitHeadless(kWidth, kHeight)); }
  void TearDown() override {
    World::Clear();
    EXPECT_EQ(log_.CountContaining("GL:"), 0) << "the GL context reported errors";
  }
  // Built with the fixture, before SetUp runs, so messages from creating the context count as
  // well.
  LogCapture log_{false};

  static Camera* PixelCamera(Color background, float depth = 0, const char* name = "Camera") {
    auto* go = GameObject::Create(name);
    // The camera sits at the screen centre, (32, 24). With a half height of 24 its view spans y
    // from 0 to 48, one unit per pixel row.
    go->transform()->SetPosition({kWidth / 2.0f, kHeight / 2.0f, -10});
    auto* cam = go->AddComponent<Camera>();
    cam->orthographicSize = kHeight / 2.0f;
    cam->backgroundColor = background;
    cam->depth = depth;
    return cam;
  }

  static std::shared_ptr<Texture2D> SolidTexture(int w, int h, Color c) {
    auto t = std::make_shared<Texture2D>(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) t->SetPixel(x, y, c);
    // Point sampling keeps neighbouring texels from mixing, so a pixel shows exactly one texel's
    // colour.
    t->filterMode = FilterMode::Point;
    t->Apply();
    return t;
  }

  // A sprite renderer at a position with a one-pixel-per-unit sprite of the whole texture.
  static SpriteRenderer* PlaceSprite(std::shared_ptr<Texture2D> t, Vector3 position, Vector2 pivot = {0, 0}) {
    auto* go = GameObject::Create("Sprite");
    go->transform()->SetPosition(position);
    auto* r = go->AddComponent<SpriteRenderer>();
    r->sprite = Sprite::Create(t, {0, 0, float(t->width()), float(t->height())}, pivot, 1);
    return r;
  }

  static std::shared_ptr<Texture2D> Frame() {
    Graphics::RenderFrame();
    return ScreenBuffer::ReadPixels();
  }
};

inline ::testing::AssertionResult Near(Color32 got, Color32 want, int tolerance = 2) {
  // The tolerance is inclusive: with 2, a channel of 253 matches 255 and 252 does not.
  auto off = [&](int a, int b) { return std::abs(a - b) > tolerance; };
  if (off(got.r, want.r) || off(got.g, want.g) || off(got.b, want.b) || off(got.a, want.a))
    return ::testing::AssertionFailure() << "got (" << int(got.r) << ", " << int(got.g) << ", " << int(got.b) << ", "
                                         << int(got.a) << ") want (" << int(want.r) << ", " << int(want.g) << ", "
                                         << int(want.b) << ", " << int(want.a) << ")";
  return ::testing::AssertionSuccess();
}

// Channels are cast without clamping, so pass 0 to 255; 256 would wrap to 0.
inline Color32 Rgb(int r, int g, int b, int a = 255) {
  return {static_cast<unsigned char>(r), static_cast<unsigned char>(g), static_cast<unsigned char>(b),
          static_cast<unsigned char>(a)};
}

}  // namespace render_test
