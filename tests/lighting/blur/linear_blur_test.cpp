/*
 * Compares LinearBlur::Blur with a slow reference written from the definition, and checks the
 * silhouette, pivot, scale and size limit on their own. The reference first paints a white
 * silhouette on a canvas twice the sprite's size, then runs a horizontal and a vertical averaging
 * pass per iteration. Tests that pass 0 iterations see the bare silhouette, which makes its
 * position easy to check.
 */
#include "lighting/blur/linear_blur.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/debug.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"

namespace {

using engine::Color;
using engine::Color32;
using engine::Sprite;
using engine::Texture2D;

// The blur done the slow way, as it is described: every pass sums the whole window of each
// pixel as colours in 0..1 and stores the mean in an 8-bit texture.
std::shared_ptr<Texture2D> ReferenceSilhouette(const Sprite& sprite) {
  // The silhouette's offset, 2 * W / 4, is integer arithmetic from left to right: a width of 5
  // gives 10 / 4 = 2 and a height of 3 gives 6 / 4 = 1.
  const int W = static_cast<int>(sprite.rect().width), H = static_cast<int>(sprite.rect().height);
  auto canvas = std::make_shared<Texture2D>(2 * W, 2 * H);
  for (int j = 0; j < H; ++j)
    for (int i = 0; i < W; ++i)
      if (sprite.texture()->GetPixel(static_cast<int>(sprite.rect().x) + i, static_cast<int>(sprite.rect().y) + j).a > 0.01f)
        canvas->SetPixel(i + 2 * W / 4, j + 2 * H / 4, Color(1, 1, 1, 1));
  return canvas;
}

// Coordinates past the border are clamped, so the edge pixel is counted repeatedly and the divisor
// is 2 * radius + 1 everywhere. With radius 1, the pixel at x = 0 averages columns 0, 0 and 1.
std::shared_ptr<Texture2D> ReferencePass(const Texture2D& in, int radius, bool horizontal) {
  auto out = std::make_shared<Texture2D>(in.width(), in.height());
  for (int y = 0; y < in.height(); ++y)
    for (int x = 0; x < in.width(); ++x) {
      Color sum(0, 0, 0, 0);
      for (int k = -radius; k <= radius; ++k) {
        const Color c = horizontal ? in.GetPixel(std::clamp(x + k, 0, in.width() - 1), y)
                                   : in.GetPixel(x, std::clamp(y + k, 0, in.height() - 1));
        sum = Color(sum.r + c.r, sum.g + c.g, sum.b + c.b, sum.a + c.a);
      }
      const float w = static_cast<float>(2 * radius + 1);
      // Each pass rounds its means to 8 bits and the next one reads the rounded values, so an
      // exact match requires the same rounding after every pass.
      out->SetPixel(x, y, Color(sum.r / w, sum.g / w, sum.b / w, sum.a / w));
    }
  return out;
}

std::shared_ptr<Texture2D> ReferenceBlur(const Sprite& sprite, int radius, int iterations) {
  auto canvas = ReferenceSilhouette(sprite);
  // Horizontal comes before vertical; because of the rounding in between, the other order could
  // give different bytes.
  for (int i = 0; i < iterations; ++i) canvas = ReferencePass(*ReferencePass(*canvas, radius, true), radius, false);
  return canvas;
}

// A 12 × 10 texture, opaque everywhere, with an L-shaped hole: the sprite is its 5 × 3
// rectangle at (3, 2), where only the L is opaque (the bottom row and the left column), so a
// flipped row or column, or a read outside the rectangle, shows.
std::shared_ptr<Sprite> LShapeInAtlas(engine::Vector2 pivot = {0.5f, 0.5f}) {
  auto texture = std::make_shared<Texture2D>(12, 10);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 12; ++x) {
      const bool inRect = x >= 3 && x < 8 && y >= 2 && y < 5;
      const bool onL = y == 2 || x == 3;
      texture->SetPixel(x, y, Color(0.2f, 0.7f, 0.1f, inRect && !onL ? 0.0f : 1.0f));
    }
  return Sprite::Create(texture, {3, 2, 5, 3}, pivot, 10);
}

// Reports the first five differing pixels in detail and the total at the end, so a blur that is
// wrong all over does not flood the output. Red and alpha are printed, but all four channels are
// compared.
void ExpectSamePixels(const Texture2D& got, const Texture2D& want) {
  ASSERT_EQ(got.width(), want.width());
  ASSERT_EQ(got.height(), want.height());
  int wrong = 0;
  for (int y = 0; y < want.height(); ++y)
    for (int x = 0; x < want.width(); ++x) {
      const Color32 a = got.GetPixel32(x, y), b = want.GetPixel32(x, y);
      if (a.r != b.r || a.g != b.g || a.b != b.b || a.a != b.a) {
        if (++wrong <= 5)
          ADD_FAILURE() << "pixel " << x << "," << y << ": got (" << int(a.r) << ", " << int(a.a) << ") want ("
                        << int(b.r) << ", " << int(b.a) << ")";
      }
    }
  EXPECT_EQ(wrong, 0);
}

TEST(LinearBlur, MatchesTheWindowMeansPassByPassForSmallLargeAndNegativeRadii) {
  // The reference gets its own radius because it does not clamp negative ones: with -3 its window
  // would be empty and the divisor -5.
  struct Case {
    int radius, iterations, referenceRadius;
  };
  // A radius past the canvas (10 × 6) reads the edge pixels many times; a negative one is 0.
  for (const Case& c : {Case{1, 1, 1}, Case{1, 3, 1}, Case{2, 2, 2}, Case{20, 1, 20}, Case{-3, 2, 0}, Case{0, 3, 0}}) {
    SCOPED_TRACE(testing::Message() << "radius " << c.radius << ", iterations " << c.iterations);
    const auto source = LShapeInAtlas();
    const auto blurred = LinearBlur::Blur(*source, c.radius, c.iterations, Color::white());
    ASSERT_NE(blurred, nullptr);
    ExpectSamePixels(*blurred->texture(), *ReferenceBlur(*source, c.referenceRadius, c.iterations));
  }
}

TEST(LinearBlur, TheSilhouetteKeepsTheSpritesOrientationInTheMiddleOfTheCanvas) {
  // With 0 iterations the radius has no effect. Green 0.5 is 127.5 in bytes and is stored as 128.
  const auto blurred = LinearBlur::Blur(*LShapeInAtlas(), 1, 0, Color(1, 0.5f, 0, 0.2f));
  ASSERT_NE(blurred, nullptr);
  const Texture2D& canvas = *blurred->texture();
  ASSERT_EQ(canvas.width(), 10);
  ASSERT_EQ(canvas.height(), 6);
  // The L's corner (sprite pixel (0, 0)) lands at (2, 1); its arm runs right along row 1 and
  // its column up along x = 2. The colour's alpha is not used.
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 10; ++x) {
      const bool onL = (y == 1 && x >= 2 && x < 7) || (x == 2 && y >= 1 && y < 4);
      // The arm is the sprite's 5 pixels, x = 2 to 6, and the column its 3 rows, y = 1 to 3.
      const Color32 want = onL ? Color32{255, 128, 0, 255} : Color32{0, 0, 0, 0};
      const Color32 got = canvas.GetPixel32(x, y);
      EXPECT_TRUE(got.r == want.r && got.g == want.g && got.b == want.b && got.a == want.a) << x << "," << y;
    }
}

TEST(LinearBlur, CanvasIsTwiceTheSpriteWithTheSilhouetteAtAQuarterAndTheSourcesPixelsPerUnit) {
  auto texture = std::make_shared<Texture2D>(32, 16);
  std::vector<Color32> pixels(32 * 16, Color32{10, 20, 30, 255});
  texture->SetPixels32(pixels);
  const auto blurred = LinearBlur::Blur(*Sprite::Create(texture, {0, 0, 32, 16}, {0.5f, 0.5f}, 40), 2, 0, Color::white());
  ASSERT_NE(blurred, nullptr);
  EXPECT_EQ(blurred->rect(), (engine::Rect{0, 0, 64, 32}));
  // With the density unchanged, twice the pixels cover twice the world size: 32 / 40 = 0.8 units
  // become 64 / 40 = 1.6, and the silhouette keeps its original size within them.
  EXPECT_FLOAT_EQ(blurred->pixelsPerUnit(), 40);
  const Texture2D& canvas = *blurred->texture();
  // The silhouette starts at 64 / 4 = 16 and 32 / 4 = 8 and spans the sprite's 32 × 16 pixels, so
  // it ends at 47 and 23.
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 64; ++x)
      EXPECT_EQ(canvas.GetPixel32(x, y).a, x >= 16 && x <= 47 && y >= 8 && y <= 23 ? 255 : 0) << x << "," << y;
}

TEST(LinearBlur, OnlyAlphaAboveOnePercentJoinsTheSilhouette) {
  // 0.01 lies between the 8-bit steps 2 (0.0078) and 3 (0.0118).
  auto texture = std::make_shared<Texture2D>(3, 1);
  // The pixel that passes is black and the brightest one fails, so colour plays no part in the
  // choice.
  texture->SetPixels32({{255, 255, 255, 2}, {0, 0, 0, 3}, {9, 9, 9, 0}});
  const auto blurred = LinearBlur::Blur(*Sprite::Create(texture, {0, 0, 3, 1}), 0, 0, Color::white());
  ASSERT_NE(blurred, nullptr);
  EXPECT_EQ(blurred->texture()->GetPixel32(1, 0).a, 0);  // 6 / 4 = 1: the first sprite pixel
  EXPECT_EQ(blurred->texture()->GetPixel32(2, 0).a, 255);
  EXPECT_EQ(blurred->texture()->GetPixel32(3, 0).a, 0);
}

TEST(LinearBlur, ThePivotMovesHalfwayToTheCentre) {
  struct Case {
    engine::Vector2 pivot, want;
  };
  // The sprite fills the middle half of the canvas, so a relative pivot p becomes 0.25 + p / 2:
  // 0.75 gives 0.625, and 1 gives 0.75.
  for (const Case& c : {Case{{0.5f, 0.5f}, {0.5f, 0.5f}}, Case{{0, 0}, {0.25f, 0.25f}}, Case{{1, 0.75f}, {0.75f, 0.625f}}}) {
    const auto blurred = LinearBlur::Blur(*LShapeInAtlas(c.pivot), 1, 1, Color::white());
    ASSERT_NE(blurred, nullptr);
    // The pivot is given in pixels, so it is divided by the canvas size before the comparison.
    EXPECT_NEAR(blurred->pivot().x / blurred->rect().width, c.want.x, 1e-6);
    EXPECT_NEAR(blurred->pivot().y / blurred->rect().height, c.want.y, 1e-6);
  }
}

TEST(LinearBlur, RefusesACanvasLargerThanTheLargestTexture) {
  engine::LogCapture log;
  auto wide = std::make_shared<Texture2D>(engine::Texture::kMaxSize / 2 + 1, 1);
  EXPECT_EQ(LinearBlur::Blur(*Sprite::Create(wide, {0, 0, float(wide->width()), 1}), 1, 1, Color::white()), nullptr);
  EXPECT_EQ(log.Count(engine::LogType::Error), 1);
  EXPECT_TRUE(log.Contains("larger than 16384"));

  // The largest that fits is blurred.
  auto widest = std::make_shared<Texture2D>(engine::Texture::kMaxSize / 2, 1);
  // Doubled, this width is exactly kMaxSize, which is still allowed; one pixel more was refused
  // above.
  const auto blurred = LinearBlur::Blur(*Sprite::Create(widest, {0, 0, float(widest->width()), 1}), 1, 1, Color::white());
  ASSERT_NE(blurred, nullptr);
  EXPECT_EQ(blurred->texture()->width(), engine::Texture::kMaxSize);
}

}  // namespace
