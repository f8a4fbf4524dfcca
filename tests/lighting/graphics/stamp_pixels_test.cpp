// A sprite stamp drawn for real on the headless context.
#include "engine/render/material.h"
#include "engine/render/render_fixture.h"
#include "engine/render/shader.h"
#include "lighting/graphics/lighting_graphics.h"

namespace {

using namespace render_test;

// Stamps a sprite from the camera's after-render callback, as the lighting passes do.
class StampAfterRender : public Component {
 public:
  VirtualSpriteRenderer record;
  std::shared_ptr<Material> material;
  Vector2 pos;
  void OnPostRender() override { LightingGraphics::WithoutAtlas::DrawSprite(*material, record, pos, {1, 1}, 0, 0); }
};

using SpriteStampPixels = HeadlessTest;

// A 4 x 2 sprite, left half red and right half green, one pixel per unit, pivot at its bottom left.
TEST_F(SpriteStampPixels, StampCoversItsPixelsAndMirrorsAboutThePivot) {
  struct Case { bool flipX; int left; };
  for (const Case& c : {Case{false, 10}, Case{true, 6}}) {
    SCOPED_TRACE(c.flipX ? "flipX" : "plain");
    World::Clear();
    auto texture = std::make_shared<Texture2D>(4, 2);
    texture->filterMode = FilterMode::Point;
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 4; ++x) texture->SetPixel(x, y, x < 2 ? Color(1, 0, 0) : Color(0, 1, 0));
    texture->Apply();
    auto* stamp = PixelCamera(Color::black())->gameObject()->AddComponent<StampAfterRender>();
    stamp->material = std::make_shared<Material>(Shader::Find("Sprites/Default"));
    stamp->material->mainTexture = texture;
    stamp->record.sprite = Sprite::Create(texture, {0, 0, 4, 2}, {0, 0}, 1);
    stamp->record.flipX = c.flipX;
    stamp->pos = {10, 20};

    auto image = Frame();
    ASSERT_TRUE(image);
    for (int y = 19; y <= 22; ++y)
      for (int x = c.left - 1; x <= c.left + 4; ++x) {
        const bool inside = x >= c.left && x < c.left + 4 && y >= 20 && y < 22;
        const bool red = (x - c.left < 2) != c.flipX;
        const Color32 want = !inside ? Rgb(0, 0, 0) : red ? Rgb(255, 0, 0) : Rgb(0, 255, 0);
        EXPECT_TRUE(Near(image->GetPixel32(x, y), want)) << "pixel " << x << "," << y;
      }
  }
}

}  // namespace
