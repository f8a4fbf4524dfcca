// Lit sprites and textures drawn into the light map, seen through the overlay on the headless
// context: a white background shows the light map itself, a black one only what is drawn
// after the overlay (the additive quads).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/render/mesh_renderer.h"
#include "engine/render/render_fixture.h"
#include "engine/render/screen_buffer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "lighting/blur/blur_manager.h"
#include "lighting/pipeline/lighting_mesh_renderer.h"
#include "lighting/settings/lighting2d_settings_profile.h"
#include "lighting/sprite/lighting_sprite_renderer_2d.h"
#include "lighting/sprite/lighting_texture_renderer_2d.h"
#include "lighting/source/light_fixture.h"

namespace light_test {
namespace {

using engine::Color;
using engine::Color32;
using engine::Texture2D;
using render_test::Near;
using render_test::Rgb;
using Type = LightingSpriteRenderer2D::Type;

std::shared_ptr<Texture2D> Solid(int w, int h, Color32 colour) {
  auto texture = std::make_shared<Texture2D>(w, h);
  texture->SetPixels32(std::vector<Color32>(w * h, colour));
  texture->filterMode = engine::FilterMode::Point;
  texture->Apply();
  return texture;
}

// A 64 × 48 screen, one world unit to a pixel, world (0, 0) at the bottom left.
class LitSpritePixels : public LightTest {
 protected:
  void SetUp() override {
    LightTest::SetUp();
    BlurManager::dictionary.clear();
    MainCamera({32, 24, -10}, 24);
    GameObject* go = GameObject::Create("Background");
    go->transform()->SetPosition({32, 24, 0});
    background_ = go->AddComponent<engine::SpriteRenderer>();
    background_->sprite = engine::Sprite::Create(Solid(64, 48, {255, 255, 255, 255}), {0, 0, 64, 48}, {0.5f, 0.5f}, 1);
    background_->sortingOrder = -10;
  }
  void TearDown() override {
    LightTest::TearDown();
    BlurManager::dictionary.clear();
  }

  static LightingSpriteRenderer2D* LitSprite(Type type, std::shared_ptr<Texture2D> texture, Vector3 position,
                                             engine::Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 1) {
    GameObject* go = GameObject::Create("Lit Sprite");
    go->transform()->SetPosition(position);
    auto* lit = go->AddComponent<LightingSpriteRenderer2D>();
    lit->type = type;
    lit->sprite = engine::Sprite::Create(texture, {0, 0, float(texture->width()), float(texture->height())}, pivot,
                                         pixelsPerUnit);
    return lit;
  }
  static LightingTextureRenderer2D* LitTexture(Vector3 position, engine::Vector2 size, Color color) {
    GameObject* go = GameObject::Create("Lit Texture");
    go->transform()->SetPosition(position);
    auto* lit = go->AddComponent<LightingTextureRenderer2D>();
    lit->texture = Solid(4, 4, {255, 255, 255, 255});
    lit->size = size;
    lit->color = color;
    return lit;
  }
  static std::shared_ptr<Texture2D> Screen() {
    RunFrames(3);
    return engine::ScreenBuffer::ReadPixels();
  }

  engine::SpriteRenderer* background_ = nullptr;
};

TEST_F(LitSpritePixels, MaskStampsReplaceTheDarknessUnderTheLightsInsideALight) {
  // Lit sprites are drawn before the lights: a black stamp takes the darkness away under a
  // light (which still adds itself), a white one brightens to full.
  Lighting2D::commonSettings.darknessColor = {0.5f, 0.5f, 0.5f, 1};
  LightingSource2D* light = Light({20, 24, 0}, 12);
  light->lightColor = {0.2f, 0.2f, 0.2f, 1};
  LightingManager2D::Get();
  const auto unmasked = Screen();
  const Color32 lit = unmasked->GetPixel32(20, 24);
  ASSERT_GT(lit.r, 170) << "darkness and light";
  ASSERT_LT(lit.r, 250);

  struct Case {
    Type type;
    int want;
  };
  for (const Case& c : {Case{Type::BlackMask, lit.r - 128}, Case{Type::WhiteMask, 255}}) {
    SCOPED_TRACE(static_cast<int>(c.type));
    LightingSpriteRenderer2D* stamp = LitSprite(c.type, Solid(4, 4, {30, 60, 90, 255}), {20, 24, 0});
    const auto image = Screen();
    EXPECT_TRUE(Near(image->GetPixel32(20, 24), Rgb(c.want, c.want, c.want), 3));
    EXPECT_TRUE(Near(image->GetPixel32(20, 29), unmasked->GetPixel32(20, 29), 1)) << "outside the stamp";
    engine::Object::DestroyImmediate(stamp->gameObject());
  }
}

TEST_F(LitSpritePixels, ParticleSpritesAndTexturesAddTheirTint) {
  LightingManager2D::Get();
  LightingSpriteRenderer2D* bright = LitSprite(Type::Particle, Solid(6, 6, {255, 255, 255, 255}), {40, 24, 0});
  bright->color = {0.25f, 0.5f, 0.1f, 1};
  LightingSpriteRenderer2D* faint = LitSprite(Type::Particle, Solid(6, 6, {255, 255, 255, 255}), {20, 24, 0});
  faint->color = {0.25f, 0.5f, 0.1f, 1};
  faint->alpha = 0.25f;
  LitTexture({10, 10, 0}, {3, 2}, {0.25f, 0.25f, 0.25f, 0.5f});

  const auto image = Screen();
  // The additive shader doubles the tint; its alpha (twice `alpha`, at most 1) weighs it.
  EXPECT_TRUE(Near(image->GetPixel32(40, 24), Rgb(128, 255, 51)));
  EXPECT_TRUE(Near(image->GetPixel32(20, 24), Rgb(64, 128, 26)));
  EXPECT_TRUE(Near(image->GetPixel32(30, 24), Rgb(0, 0, 0))) << "between them: darkness";
  EXPECT_TRUE(Near(image->GetPixel32(8, 9), Rgb(128, 128, 128))) << "inside the texture's 6 × 4";
  EXPECT_TRUE(Near(image->GetPixel32(14, 10), Rgb(0, 0, 0))) << "past its half-size";
  EXPECT_TRUE(Near(image->GetPixel32(10, 13), Rgb(0, 0, 0))) << "past its half-size";
}

TEST_F(LitSpritePixels, WithTheAtlasOnlyParticleSpritesAreDrawnAndNoTextures) {
  // The atlas page takes its settings from the profile.
  auto profile = std::make_shared<Lighting2DSettingsProfile>();
  profile->atlasSettings.lightingSpriteAtlas = true;
  Lighting2D::profile = profile;
  Lighting2D::commonSettings.darknessColor = {0.5f, 0.5f, 0.5f, 1};
  LightingManager2D::Get();
  // 32-texel pictures at 4 per unit: the atlas stamp moves its rectangle in by a few texels.
  const auto white = Solid(32, 32, {255, 255, 255, 255});
  LitSprite(Type::Particle, white, {12, 24, 0}, {0.5f, 0.5f}, 4)->color = {0.25f, 0.1f, 0.1f, 1};
  LitSprite(Type::BlackMask, white, {28, 24, 0}, {0.5f, 0.5f}, 4);
  LitSprite(Type::WhiteMask, white, {44, 24, 0}, {0.5f, 0.5f}, 4);
  LitTexture({56, 24, 0}, {3, 3}, {1, 1, 1, 1});

  RunFrames(1);
  EXPECT_EQ(LightingDebug::SpriteRenderersDrawn, 0) << "the atlas copy is queued: nothing drawn, nothing counted";
  const auto image = Screen();
  EXPECT_TRUE(Near(image->GetPixel32(12, 24), Rgb(255, 179, 179)));
  for (int x : {28, 44, 56}) EXPECT_TRUE(Near(image->GetPixel32(x, 24), Rgb(128, 128, 128))) << x;
  EXPECT_EQ(LightingDebug::lastFrame.counts[9], 1) << "SpriteRenderersDrawn: the Particle sprite only";
}

// Pixels lit (red above half) in one image and not in the other, or lit in both in colours more
// than 20 steps apart; and the count of lit pixels in each. The light map is sampled
// between its texels, so its edges are soft: a faint pixel counts as unlit.
struct Footprints {
  int differing = 0, litA = 0, litB = 0;
};
Footprints Compare(const Texture2D& a, const Texture2D& b) {
  Footprints f;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const Color32 p = a.GetPixel32(x, y), q = b.GetPixel32(x, y);
      const bool inA = p.r > 128, inB = q.r > 128;
      f.litA += inA;
      f.litB += inB;
      f.differing += inA != inB || (inA && !Near(p, q, 20));
    }
  return f;
}

TEST_F(LitSpritePixels, TheAdditiveQuadOfATurnedCornerPivotSpriteCoversItsLightMapStamp) {
  // An 8 × 4 picture, white on the left, orange on the right, pivot at its bottom-left corner,
  // scaled by 2 and turned by 30° on the object plus 10° of its own.
  auto texture = std::make_shared<Texture2D>(8, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) texture->SetPixel(x, y, x < 4 ? Color(1, 1, 1, 1) : Color(1, 0.3f, 0, 1));
  texture->filterMode = engine::FilterMode::Point;
  texture->Apply();
  LightingSpriteRenderer2D* lit = LitSprite(Type::Particle, texture, {26, 14, 0}, {0, 0});
  lit->transform()->SetLocalScale({2, 2, 1});
  lit->transform()->SetRotation(engine::Quaternion::Euler(0, 0, 30));
  lit->offsetRotation = 10;
  lit->offsetPosition = {1, 2};
  lit->sortingOrder = 5;
  LightingManager2D::Get();

  const auto stamp = Screen();  // the light map over white

  lit->applyAdditive = true;
  background_->sprite = engine::Sprite::Create(Solid(64, 48, {0, 0, 0, 255}), {0, 0, 64, 48}, {0.5f, 0.5f}, 1);
  const auto quad = Screen();  // the quad alone: the light map over black is black

  const Footprints f = Compare(*stamp, *quad);
  EXPECT_GT(f.litA, 110) << "about 16 × 8 pixels";
  EXPECT_GT(f.litB, 110);
  EXPECT_LE(f.differing, 6) << "the two cover the same pixels in the same colours, up to their edges";
  // The orange half lies away from the pivot, 40° up from the x axis.
  const float a = 40 * 3.14159265f / 180;
  const int ox = static_cast<int>(27 + std::cos(a) * 12 - std::sin(a) * 4);
  const int oy = static_cast<int>(16 + std::sin(a) * 12 + std::cos(a) * 4);
  EXPECT_TRUE(Near(quad->GetPixel32(ox, oy), Rgb(255, 77, 0), 4)) << ox << "," << oy;
}

TEST_F(LitSpritePixels, AnAdditiveLitSpriteKeepsItsQuadWhileItAsksForIt) {
  LightingManager2D::Get();
  LightingSpriteRenderer2D* lit = LitSprite(Type::Particle, Solid(4, 4, {255, 255, 255, 255}), {20, 20, 0});
  lit->applyAdditive = true;
  RunFrames(2);
  const auto quadOf = [lit]() -> LightingMeshRenderer* {
    for (LightingMeshRenderer* quad : LightingMeshRenderer::GetList())
      if (quad->owner.get() == lit) return quad;
    return nullptr;
  };
  LightingMeshRenderer* quad = quadOf();
  ASSERT_NE(quad, nullptr);
  ASSERT_NE(quad->meshRenderer.get(), nullptr);
  EXPECT_TRUE(quad->meshRenderer->enabled());

  lit->applyAdditive = false;
  RunFrames(1);
  EXPECT_EQ(quadOf(), nullptr);
  EXPECT_TRUE(quad->free);
  EXPECT_FALSE(quad->meshRenderer->enabled());

  // Asking again takes the freed quad back rather than a new one.
  lit->applyAdditive = true;
  RunFrames(1);
  EXPECT_EQ(quadOf(), quad);
  EXPECT_EQ(LightingMeshRenderer::GetCount(), 1);
}

}  // namespace
}  // namespace light_test
