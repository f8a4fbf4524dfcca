#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "engine/render/sprite.h"
#include "engine/render/sprite_outline.h"
#include "engine/render/texture.h"

namespace {

using namespace engine;

// A picture whose alpha is opaque(x, y) at each pixel centre (alpha 255 or 0).
std::shared_ptr<Texture2D> Picture(int w, int h, const std::function<bool(float, float)>& opaque) {
  auto texture = std::make_shared<Texture2D>(w, h);
  std::vector<Color32> pixels(static_cast<std::size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) pixels[y * w + x] = {255, 255, 255, static_cast<unsigned char>(opaque(x + 0.5f, y + 0.5f) ? 255 : 0)};
  texture->SetPixels32(pixels);
  return texture;
}

double DistanceToOutline(Vector2 p, const std::vector<Vector2>& loop) {
  double best = 1e9;
  for (std::size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++) {
    const Vector2 a = loop[j], b = loop[i];
    const double abx = b.x - a.x, aby = b.y - a.y, len2 = abx * abx + aby * aby;
    const double t = len2 > 0 ? std::clamp(((p.x - a.x) * abx + (p.y - a.y) * aby) / len2, 0.0, 1.0) : 0;
    best = std::min(best, std::hypot(p.x - (a.x + t * abx), p.y - (a.y + t * aby)));
  }
  return best;
}

TEST(SpriteOutlineTest, ATracedDiscStaysWithinTheToleranceOfItsAlphaEdge) {
  auto disc = Picture(48, 40, [](float x, float y) { return std::hypot(x - 24, y - 20) < 15; });
  const Rect whole{0, 0, 48, 40};
  const auto exact = SpriteOutline::TraceExact(*disc, whole);
  const auto traced = SpriteOutline::Trace(*disc, whole);
  ASSERT_EQ(exact.size(), 1u);
  ASSERT_EQ(traced.size(), 1u);
  const auto& outline = traced.front();
  EXPECT_LT(outline.size(), exact.front().size() / 3);  // simplified
  EXPECT_GE(outline.size(), 8u);
  // Every corner of the pixel edge lies within the tolerance of the outline, and every corner
  // of the outline lies on the pixel edge.
  for (Vector2 p : exact.front()) EXPECT_LE(DistanceToOutline(p, outline), SpriteOutline::kTolerancePixels + 1e-4);
  for (Vector2 p : outline)
    EXPECT_NE(std::find(exact.front().begin(), exact.front().end(), p), exact.front().end());
  // Counter-clockwise, round the disc's centre.
  double area = 0;
  for (std::size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++)
    area += outline[j].x * outline[i].y - outline[i].x * outline[j].y;
  EXPECT_NEAR(area / 2, 3.14159 * 15 * 15, 40);
}

TEST(SpriteOutlineTest, SeparateRegionsGiveSeparateOutlinesAndHolesAreLeftOut) {
  // A ring (its hole is not an outline), a square, two squares touching only at a corner, and a
  // speck below the tolerance (it vanishes).
  auto picture = Picture(40, 20, [](float x, float y) {
    const float r = std::hypot(x - 10, y - 10);
    const bool ring = r < 8 && r > 4;
    const bool square = x > 24 && x < 30 && y > 4 && y < 10;
    const bool diagonal = (x > 31 && x < 34 && y > 13 && y < 16) || (x > 34 && x < 37 && y > 16 && y < 19);
    const bool speck = x > 38 && x < 39 && y > 2 && y < 3;
    return ring || square || diagonal || speck;
  });
  const auto outlines = SpriteOutline::Trace(*picture, {0, 0, 40, 20});
  EXPECT_EQ(outlines.size(), 4u);
  // Only a rectangle of the picture is traced, relative to its corner.
  const auto square = SpriteOutline::Trace(*picture, {20, 0, 12, 12});
  ASSERT_EQ(square.size(), 1u);
  EXPECT_EQ(square.front().size(), 4u);
  for (Vector2 p : square.front()) {
    EXPECT_TRUE(p.x == 4 || p.x == 10) << p.x;
    EXPECT_TRUE(p.y == 4 || p.y == 10) << p.y;
  }
  EXPECT_TRUE(SpriteOutline::Trace(*Picture(8, 8, [](float, float) { return false; }), {0, 0, 8, 8}).empty());
}

TEST(SpriteOutlineTest, ASpriteOutlineIsInLocalUnitsAboutThePivot) {
  auto texture = Picture(20, 10, [](float x, float) { return x < 10; });
  auto sprite = Sprite::Create(texture, {0, 0, 20, 10}, {0.5f, 0.5f}, 10);
  ASSERT_EQ(sprite->GetPhysicsShapeCount(), 1);
  for (Vector2 p : sprite->physicsShape().front()) {
    EXPECT_TRUE(p.x == -1 || p.x == 0) << p.x;
    EXPECT_TRUE(p.y == -0.5f || p.y == 0.5f) << p.y;
  }
  sprite->SetPhysicsShapePixels({{{0, 0}, {20, 0}, {20, 10}}});
  EXPECT_EQ(sprite->physicsShape().front()[1].x, 1);
  EXPECT_EQ(sprite->physicsShape().front()[1].y, -0.5f);
}

}  // namespace
