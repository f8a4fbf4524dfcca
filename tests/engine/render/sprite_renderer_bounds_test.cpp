// A sprite renderer's world bounds follow its transform, its parents and its sprite.
#include <functional>

#include "render_fixture.h"

namespace render_test {
namespace {

TEST_F(HeadlessTest, ASpriteRenderersBoundsFollowWhatPlacesIt) {
  auto* parent = GameObject::Create("Parent");
  SpriteRenderer* r = PlaceSprite(SolidTexture(2, 2, Color::white()), {0, 0, 0});
  r->transform()->SetParent(parent->transform(), false);
  struct Case {
    const char* what;
    std::function<void()> change;
    Vector3 centre, extents;
  };
  // The changes pile up: each case starts from the state the one before left, so their order
  // matters. Once scaled, the 2 by 2 sprite spans 4 units each way from its corner at (5, 10),
  // which puts the centre at (7, 12).
  const Case cases[] = {
      {"as placed", [] {}, {1, 1, 0}, {1, 1, 0}},
      {"moved", [&] { r->transform()->SetLocalPosition({5, 0, 0}); }, {6, 1, 0}, {1, 1, 0}},
      {"its parent moved", [&] { parent->transform()->SetPosition({0, 10, 0}); }, {6, 11, 0}, {1, 1, 0}},
      {"scaled", [&] { r->transform()->SetLocalScale({2, 2, 1}); }, {7, 12, 0}, {2, 2, 0}},
      {"another sprite", [&] {
         // At one pixel per unit with the pivot in the corner, 4 by 2 pixels doubled by the scale
         // give extents (4, 2) about (5 + 4, 10 + 2).
         r->sprite = Sprite::Create(SolidTexture(4, 2, Color::white()), {0, 0, 4, 2}, {0, 0}, 1);
       }, {9, 12, 0}, {4, 2, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    EXPECT_NEAR(r->bounds().center.x, c.centre.x, 1e-5f);
    EXPECT_NEAR(r->bounds().center.y, c.centre.y, 1e-5f);
    EXPECT_NEAR(r->bounds().extents.x, c.extents.x, 1e-5f);
    EXPECT_NEAR(r->bounds().extents.y, c.extents.y, 1e-5f);
  }
}

}  // namespace
}  // namespace render_test
