// The camera draws what is in its view, found by where the renderers' boxes are: whatever
// changes a box (a move, a parent's move, a scale, another sprite, a switch) shows in the frame
// it happens, and renderers with equal sorting keys keep their enabling order.
#include <functional>

#include "render_fixture.h"

namespace render_test {
namespace {

const Color kBackground{0, 0, 0, 1};

Color32 PixelAt(const std::shared_ptr<Texture2D>& frame, int x, int y) { return frame->GetPixel32(x, y); }

// Renderers far from every view here: with them, the view holds few of the scene's renderers,
// so the cameras look for what they draw by place instead of walking them all.
void FarCrowd(const std::shared_ptr<Texture2D>& texture) {
  for (int i = 0; i < 256; ++i) {
    auto* go = GameObject::Create("Far");
    go->transform()->SetPosition({1000.0f + 10 * (i % 16), -1000.0f - 10 * (i / 16), 0});
    go->AddComponent<SpriteRenderer>()->sprite = Sprite::Create(texture, {0, 0, 1, 1}, {0, 0}, 1);
  }
}

TEST_F(HeadlessTest, WhatChangesARenderersBoxShowsInThatFrame) {
  PixelCamera(kBackground);
  FarCrowd(SolidTexture(1, 1, Color::white()));
  auto* parent = GameObject::Create("Parent");
  SpriteRenderer* r = PlaceSprite(SolidTexture(4, 4, Color{1, 0, 0, 1}), {200, 10, 0});
  r->transform()->SetParent(parent->transform(), true);
  const Color32 red = Rgb(255, 0, 0), black = Rgb(0, 0, 0);
  struct Case {
    const char* what;
    std::function<void()> change;
    bool drawn;
    int x, y;  // a pixel the sprite covers when drawn
  };
  const Case cases[] = {
      {"placed out of view", [] {}, false, 11, 11},
      {"moved into view", [&] { r->transform()->SetPosition({10, 10, 0}); }, true, 11, 11},
      {"moved out again", [&] { r->transform()->SetPosition({100, 10, 0}); }, false, 11, 11},
      {"its parent moved it in", [&] { parent->transform()->SetPosition({-80, 20, 0}); }, true, 21, 31},
      {"its parent moved it out", [&] { parent->transform()->SetPosition({0, 100, 0}); }, false, 21, 31},
      {"back in, then switched off", [&] {
         parent->transform()->SetPosition({-80, 20, 0});
         r->SetEnabled(false);
       }, false, 21, 31},
      {"switched on", [&] { r->SetEnabled(true); }, true, 21, 31},
      // Left of the view, growing rightwards from its corner pivot; a cell's width and more
      // away, so that only its new box can bring it in.
      {"moved beside the view", [&] { r->transform()->SetPosition({-20, 30, 0}); }, false, 1, 31},
      {"scaled until it reaches in", [&] { r->transform()->SetLocalScale({6, 1, 1}); }, true, 1, 31},
      {"scaled back", [&] { r->transform()->SetLocalScale({1, 1, 1}); }, false, 1, 31},
      {"moved far off", [&] { r->transform()->SetPosition({-300, 30, 0}); }, false, 1, 31},
      {"back beside the view", [&] { r->transform()->SetPosition({-20, 30, 0}); }, false, 1, 31},
      {"a wider sprite reaching in", [&] {
         r->sprite = Sprite::Create(SolidTexture(24, 4, Color{1, 0, 0, 1}), {0, 0, 24, 4}, {0, 0}, 1);
       }, true, 1, 31},
      {"far away and scaled over the whole view", [&] {
         r->transform()->SetPosition({-50000, -50000, 0});
         r->transform()->SetLocalScale({20000, 20000, 1});
       }, true, 32, 24},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    const auto frame = Frame();
    EXPECT_EQ(r->isVisible(), c.drawn);
    EXPECT_TRUE(Near(PixelAt(frame, c.x, c.y), c.drawn ? red : black));
  }
}

TEST_F(HeadlessTest, ATurnedCameraStillDrawsWhatItSees) {
  Camera* cam = PixelCamera(kBackground);
  cam->SetAspect(4);  // 192 × 48 units, turned upright: 48 × 192
  cam->transform()->SetRotation(Quaternion::Euler({0, 0, 90}));
  FarCrowd(SolidTexture(1, 1, Color::white()));
  // Far above the unturned view, near the turned view's right edge.
  SpriteRenderer* r = PlaceSprite(SolidTexture(4, 4, Color{0, 1, 0, 1}), {30, 100, 0});
  const auto frame = Frame();
  EXPECT_TRUE(r->isVisible());
  EXPECT_TRUE(Near(PixelAt(frame, 58, 24), Rgb(0, 255, 0)));
}

TEST_F(HeadlessTest, RenderersWithEqualKeysDrawInEnablingOrderWhereverTheyWereFiled) {
  PixelCamera(kBackground);
  FarCrowd(SolidTexture(1, 1, Color::white()));
  // Both cover pixel (20, 20); the later enabled is drawn over the earlier.
  SpriteRenderer* first = PlaceSprite(SolidTexture(8, 8, Color{1, 0, 0, 1}), {16, 16, 0});
  SpriteRenderer* second = PlaceSprite(SolidTexture(8, 8, Color{0, 0, 1, 1}), {18, 18, 0});
  const Color32 red = Rgb(255, 0, 0), blue = Rgb(0, 0, 255);
  EXPECT_TRUE(Near(PixelAt(Frame(), 20, 20), blue));
  // Moved away and back, the first is filed again after the second: it still draws first.
  first->transform()->SetPosition({300, 300, 0});
  Frame();
  first->transform()->SetPosition({14, 14, 0});
  EXPECT_TRUE(Near(PixelAt(Frame(), 20, 20), blue));
  // Switched off and on, it is the later enabled.
  first->SetEnabled(false);
  first->SetEnabled(true);
  EXPECT_TRUE(Near(PixelAt(Frame(), 20, 20), red));
  second->transform()->SetPosition({17, 17, 0});
  EXPECT_TRUE(Near(PixelAt(Frame(), 20, 20), red));
}

}  // namespace
}  // namespace render_test
