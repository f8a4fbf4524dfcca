// A light buffer drawn from the casters found near its light is the buffer drawn from all of
// them: in a scene of many casters far away (so that the passes look for the near ones by
// place), a caster that jumps in from afar, one scaled until it reaches in and casters lying on
// one another give the levels of the same casters in a scene of their own.
#include <gtest/gtest.h>

#include <vector>

#include "lighting/collider/lighting_collider_2d.h"
#include "lighting/source/light_fixture.h"

namespace {

using light_test::LightTest;

class CollidersNearPixels : public LightTest {
 protected:
  // The light and what stands near it once every caster is where the scene ends.
  static void NearCasters() {
    BoxCaster({-2.5f, 1.5f, 0}, {1, 1});
    BoxCaster({-2.5f, 1.5f, 0}, {1.5f, 0.5f});  // on the first: the same key in either order
    BoxCaster({1, -3, 0}, {2, 0.5f});
  }

  // The buffer of a light at the origin; with `crowd`, the casters come from far away and many
  // more stand far off.
  std::vector<int> Buffer(bool crowd) {
    MainCamera();
    LightingSource2D* light = Light({0, 0, 0}, 5);
    if (!crowd) {
      NearCasters();
      BoxCaster({2, 1, 0}, {1, 1});
      BoxCaster({3.5f, -0.5f, 0}, {0.5f, 0.5f})->transform()->SetLocalScale({4, 4, 1});
      RunFrames(2);
      return Levels(*light);
    }
    for (int i = 0; i < 100; ++i) BoxCaster({400.0f + 3 * (i % 10), 400.0f + 3 * (i / 10), 0}, {1, 1});
    NearCasters();
    LightingCollider2D* jumper = BoxCaster({-300, 200, 0}, {1, 1});
    LightingCollider2D* grower = BoxCaster({3.5f, -0.5f, 0}, {0.5f, 0.5f});
    grower->transform()->SetPosition({12, -0.5f, 0});  // beyond the light's reach
    RunFrames(2);
    EXPECT_EQ(LightingCollider2D::Near(*light).size(), 3u) << "found by place, the far ones left out";
    jumper->transform()->SetPosition({2, 1, 0});
    grower->transform()->SetPosition({3.5f, -0.5f, 0});
    grower->transform()->SetLocalScale({4, 4, 1});
    RunFrames(2);
    return Levels(*light);
  }
};

TEST_F(CollidersNearPixels, ABufferDrawnFromTheCastersNearItIsTheBufferDrawnFromAllOfThem) {
  const std::vector<int> alone = Buffer(false);
  test_support::ResetWorld();
  const std::vector<int> inCrowd = Buffer(true);
  ASSERT_FALSE(alone.empty());
  EXPECT_GT(DarkPixels(alone), 100) << "the casters shadow the buffer";
  const Difference d = CompareLevels(inCrowd, alone, 0);
  EXPECT_EQ(d.beyond, 0) << "worst " << d.worst << " dark " << DarkPixels(inCrowd) << " / " << DarkPixels(alone);
}

}  // namespace
