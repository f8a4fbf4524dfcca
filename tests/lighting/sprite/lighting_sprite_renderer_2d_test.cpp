/*
 * Checks which sprite a lit sprite draws, how large it counts as, whether a camera sees it, and
 * how the enabled components are listed. The fixture empties the world and the blur cache, and its
 * helpers place cameras and lit sprites that the tests then adjust through public fields. Sizes
 * feed into visibility, since a sprite's reach depends on its half-diagonal, so the expected
 * numbers are worked out from pixels, pixels per unit and scale.
 */
#include "lighting/sprite/lighting_sprite_renderer_2d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "lighting/blur/blur_manager.h"
#include "lighting/sprite/lighting_texture_renderer_2d.h"
#include "support/clean_world.h"

namespace {

using engine::GameObject;
using engine::Sprite;
using engine::Texture2D;

// The pivot is central and the size in units is pixels divided by pixelsPerUnit: 6 × 8 pixels at 2
// per unit make 3 × 4 units.
std::shared_ptr<Sprite> Opaque(int w, int h, float pixelsPerUnit) {
  auto texture = std::make_shared<Texture2D>(w, h);
  texture->SetPixels32(std::vector<engine::Color32>(w * h, engine::Color32{255, 255, 255, 255}));
  return Sprite::Create(texture, {0, 0, float(w), float(h)}, {0.5f, 0.5f}, pixelsPerUnit);
}

class LitSpriteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test_support::ResetWorld();
    // The dictionary is static and outlives a test, so a copy cached by one test could otherwise
    // reach the next.
    BlurManager::dictionary.clear();
  }
  void TearDown() override {
    engine::World::Clear();
    BlurManager::dictionary.clear();
  }

  static engine::Camera* CameraAt(float x, float y, float size) {
    GameObject* go = GameObject::Create("Camera");
    go->transform()->SetPosition({x, y, -10});
    auto* camera = go->AddComponent<engine::Camera>();
    camera->orthographicSize = size;
    return camera;
  }
  static LightingSpriteRenderer2D* LitSprite(engine::Vector3 position) {
    GameObject* go = GameObject::Create("Lit Sprite");
    go->transform()->SetPosition(position);
    return go->AddComponent<LightingSpriteRenderer2D>();
  }
  engine::LogCapture log_;
};

TEST_F(LitSpriteTest, TheSpriteComesFromItsModeAndIsBlurredOnRequest) {
  LightingSpriteRenderer2D* lit = LitSprite({0, 0, 0});
  EXPECT_EQ(lit->GetSprite(), nullptr);
  lit->sprite = Opaque(4, 2, 1);
  EXPECT_EQ(lit->GetSprite(), lit->sprite);

  // The mode alone picks the source: lit->sprite is still set here, yet the result is null until a
  // renderer exists.
  lit->spriteMode = LightingSpriteRenderer2D::SpriteMode::SpriteRenderer;
  EXPECT_EQ(lit->GetSprite(), nullptr) << "no sprite renderer on the object";
  auto* renderer = lit->gameObject()->AddComponent<engine::SpriteRenderer>();
  renderer->sprite = Opaque(6, 6, 1);
  EXPECT_EQ(lit->GetSprite(), renderer->sprite);

  lit->applyBlur = true;
  const auto blurred = lit->GetSprite();
  ASSERT_NE(blurred, nullptr);
  // Blurring doubles the 6-pixel width to 12.
  EXPECT_EQ(blurred->rect().width, 12);
  EXPECT_EQ(lit->GetSprite(), blurred) << "the cached copy";

  // A sprite the blur refuses is drawn as it is.
  auto wide = std::make_shared<Texture2D>(engine::Texture::kMaxSize / 2 + 1, 1);
  // Doubled, this width would exceed kMaxSize.
  renderer->sprite = Sprite::Create(wide, {0, 0, float(wide->width()), 1});
  EXPECT_EQ(lit->GetSprite(), renderer->sprite);
}

TEST_F(LitSpriteTest, SizeIsTheHalfDiagonalOfTheDrawnSprite) {
  LightingSpriteRenderer2D* lit = LitSprite({0, 0, 0});
  lit->sprite = Opaque(60, 20, 10);  // 6 × 2 units
  lit->offsetScale = {0.5f, 2};
  lit->transform()->SetLocalScale({2, 1.5f, 1});
  // Half the width is 3 × 0.5 × 2 = 3 and half the height 1 × 2 × 1.5 = 3, so the size is about
  // 4.24.
  EXPECT_NEAR(lit->GetSize(), std::hypot(0.5f * 3 * 2, 2 * 1 * 1.5f), 1e-5);
  lit->applyBlur = true;  // the blurred copy is twice the size
  EXPECT_NEAR(lit->GetSize(), 2 * std::hypot(0.5f * 3 * 2, 2 * 1 * 1.5f), 1e-5);
}

TEST_F(LitSpriteTest, InCameraReachesTheWidenedViewPlusTheSprite) {
  engine::Camera* camera = CameraAt(0, 0, 4);
  LightingSpriteRenderer2D* lit = LitSprite({0, 0, 0});
  lit->sprite = Opaque(6, 8, 2);  // half-diagonal 2.5
  // √((1.25 × 4)² × 16 / 9) = 20 / 3, plus 2 × 2.5.
  const float reach = 20.0f / 3 + 5;
  struct Case {
    float distance, W, H;
    bool seen;
  };
  // The reach is about 11.67, tested just inside and just outside. A zero height means not seen; a
  // zero width leaves only the sprite's own 5 units, which still cover a distance of 1.
  for (const Case& c : {Case{reach - 0.01f, 1600, 900, true}, Case{reach + 0.01f, 1600, 900, false},
                        Case{1, 1600, 0, false}, Case{1, 0, 900, true}}) {
    SCOPED_TRACE(testing::Message() << c.distance << " on " << c.W << " x " << c.H);
    // The factors 0.6 and 0.8 form a unit vector, so the distance in the plane is exactly
    // c.distance; the differing z must not count.
    lit->transform()->SetPosition({c.distance * 0.6f, c.distance * 0.8f, 3});
    EXPECT_EQ(lit->InCamera(camera, c.W, c.H), c.seen);
  }
}

TEST_F(LitSpriteTest, ALitTextureOfUnitSizeIsSeenBelowEightAndAHalfUnitsFromACameraOfSizeFive) {
  engine::Camera* camera = CameraAt(1, 2, 5);
  GameObject* go = GameObject::Create("Lit Texture");
  auto* lit = go->AddComponent<LightingTextureRenderer2D>();
  // The limit is exclusive: at exactly 8.5 the texture is already out of view.
  for (float d : {8.49f, 8.5f}) {
    go->transform()->SetPosition({1, 2 + d, 0});
    EXPECT_EQ(lit->InCamera(camera), d < 8.5f) << d;
  }
}

TEST_F(LitSpriteTest, RegistriesFollowEnablingOrder) {
  LightingSpriteRenderer2D* a = LitSprite({0, 0, 0});
  LightingSpriteRenderer2D* b = LitSprite({0, 0, 0});
  EXPECT_EQ(LightingSpriteRenderer2D::GetList(), (std::vector<LightingSpriteRenderer2D*>{a, b}));
  // Disabling removes the entry and enabling appends it, so a moves behind b.
  a->SetEnabled(false);
  a->SetEnabled(true);
  EXPECT_EQ(LightingSpriteRenderer2D::GetList(), (std::vector<LightingSpriteRenderer2D*>{b, a}));
  // Deactivating the object unlists its component too, without a SetEnabled call.
  b->gameObject()->SetActive(false);
  EXPECT_EQ(LightingSpriteRenderer2D::GetList(), (std::vector<LightingSpriteRenderer2D*>{a}));
}

}  // namespace
