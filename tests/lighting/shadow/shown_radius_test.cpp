// How far from its centre a light picture shows anything but black, and what is kept of it.
#include "lighting/shadow/shown_radius.h"

#include <gtest/gtest.h>

#include <cmath>
#include <new>
#include <vector>

#include "engine/render/texture.h"

namespace {

using engine::Color32;
using engine::Texture2D;

constexpr Color32 kBlack{0, 0, 0, 255}, kWhite{255, 255, 255, 255};

// A 4 × 4 picture, white in its middle 2 × 2 texels (or everywhere), black elsewhere.
void Paint(Texture2D& texture, bool whole) {
  std::vector<Color32> pixels(16, whole ? kWhite : kBlack);
  for (int y = 1; y <= 2; ++y)
    for (int x = 1; x <= 2; ++x) pixels[y * 4 + x] = kWhite;
  texture.SetPixels32(pixels);
  texture.Apply();
}

// Middle texels reach 0.75 on each axis (their far side plus one texel), corner texels 1.25.
const double kMiddle = 0.75 * std::sqrt(2.0), kWhole = 1.25 * std::sqrt(2.0);

TEST(ShownRadius, ReachesTheFarthestTexelThatIsNotBlackAndFollowsAChangedPicture) {
  Texture2D texture(4, 4);
  Paint(texture, false);
  EXPECT_NEAR(ShownRadius::Of(texture), kMiddle, 1e-12);
  Paint(texture, true);
  EXPECT_NEAR(ShownRadius::Of(texture), kWhole, 1e-12);
  texture.SetPixels32(std::vector<Color32>(16, kBlack));
  texture.Apply();
  EXPECT_EQ(ShownRadius::Of(texture), 0);
}

// A texture made where a freed one lay, with a picture of the same version, is another texture.
TEST(ShownRadius, ANewTextureAtAFreedOnesAddressIsMeasuredAfresh) {
  alignas(Texture2D) unsigned char storage[sizeof(Texture2D)];
  auto* first = new (storage) Texture2D(4, 4);
  Paint(*first, false);
  const unsigned version = first->pictureVersion();
  EXPECT_NEAR(ShownRadius::Of(*first), kMiddle, 1e-12);
  first->~Texture2D();
  auto* second = new (storage) Texture2D(4, 4);
  Paint(*second, true);
  ASSERT_EQ(static_cast<void*>(second), static_cast<void*>(first));
  ASSERT_EQ(second->pictureVersion(), version);
  EXPECT_NEAR(ShownRadius::Of(*second), kWhole, 1e-12);
  second->~Texture2D();
}

}  // namespace
