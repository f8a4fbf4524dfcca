// The per-redraw tables: where the fill texel and the penumbra sprite lie on the atlas page.
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "lighting/atlas/sprite_atlas_manager.h"
#include "lighting/manager/lighting_manager_2d.h"
#include "lighting/settings/lighting2d_settings_profile.h"
#include "lighting/shadow/shadow_fixture.h"

namespace shadow_test {
namespace {

using Type = SpriteAtlasRequest::Type;

// A picture of w × h opaque pixels.
std::shared_ptr<engine::Sprite> Picture(int w, int h) {
  auto texture = std::make_shared<engine::Texture2D>(w, h);
  texture->SetPixels32(std::vector<engine::Color32>(static_cast<size_t>(w) * h, {255, 255, 255, 255}));
  return engine::Sprite::Create(texture, {0, 0, float(w), float(h)}, {0.5f, 0.5f}, 100);
}

class ShadowTablesTest : public ShadowTest {
 protected:
  void SetUp() override {
    ShadowTest::SetUp();
    LightingManager2D::Get();  // its materials ask the atlas for their copies at once
    SpriteAtlasManager::Initialize();
  }
  void TearDown() override {
    Lighting2D::ResetToDefaults();
    SpriteAtlasManager::Initialize();
    ShadowTest::TearDown();
  }
  static LightingManager2DMaterials& materials() { return LightingManager2D::Get()->materials; }
  // The materials copy this picture to the atlas in place of their own; the copy is made now
  // (the first one on a fresh page lies at pixel (1, 1)).
  static void OnAtlas(std::shared_ptr<engine::Sprite>& original, std::shared_ptr<engine::Sprite> picture, Type type) {
    original = std::move(picture);
    SpriteAtlasManager::RequestAccess(original.get(), type);
  }
};

TEST_F(ShadowTablesTest, FillTexelIsTheCentreOfTheMaskSprite) {
  OnAtlas(materials().whiteMaskSprite, Picture(4, 4), Type::WhiteMask);  // pixels (1, 1) to (5, 5) of 256
  LightingBufferShadow::FillWhite.Calculate();
  EXPECT_FLOAT_EQ(Max2DMatrix::c_x, 3.0f / 256);
  EXPECT_FLOAT_EQ(Max2DMatrix::c_y, 3.0f / 256);
  EXPECT_EQ(LightingBufferShadow::FillWhite.uvRect, (engine::Rect{3.0f / 256, 3.0f / 256, 4.0f / 256, 4.0f / 256}));

  // The scriptable redraw points the same texel at the black sprite, placed next on the shelf.
  OnAtlas(materials().blackMaskSprite, Picture(8, 8), Type::Normal);
  LightingBufferShadow::FillBlack.Calculate();
  EXPECT_FLOAT_EQ(Max2DMatrix::c_x, 9.0f / 256);
  EXPECT_FLOAT_EQ(Max2DMatrix::c_y, 5.0f / 256);
}

TEST_F(ShadowTablesTest, MissingMaskSpriteKeepsTheTableButCopiesTheQualitySetting) {
  OnAtlas(materials().whiteMaskSprite, Picture(4, 4), Type::WhiteMask);
  LightingBufferShadow::FillWhite.Calculate();
  SpriteAtlasManager::Initialize();  // a new page: the copy is gone until the atlas makes it again
  Lighting2D::commonSettings.drawHighQualityShadows = false;
  LightingBufferShadow::FillWhite.Calculate();
  EXPECT_FALSE(LightingBufferShadow::FillWhite.highQuality);
  EXPECT_FLOAT_EQ(Max2DMatrix::c_x, 3.0f / 256);
  EXPECT_FLOAT_EQ(LightingBufferShadow::FillWhite.uvRect.x, 3.0f / 256);
}

TEST_F(ShadowTablesTest, PenumbraRectangleIsPulledInByHalfThePagesTexelCount) {
  struct Case {
    SpriteAtlasSize size;
    float page;
  };
  for (Case c : {Case{SpriteAtlasSize::px256, 256}, Case{SpriteAtlasSize::px2048, 2048}}) {
    SCOPED_TRACE(c.page);
    auto profile = std::make_shared<Lighting2DSettingsProfile>();  // the atlas sizes its page from it
    profile->atlasSettings.lightingSpriteAtlas = true;
    profile->atlasSettings.spriteAtlasSize = c.size;
    Lighting2D::profile = profile;
    SpriteAtlasManager::Initialize();
    OnAtlas(materials().penumbraSprite, Picture(128, 64), Type::BlackMask);
    LightingBufferShadow::Penumbra.Calculate();
    const float inset = 2 / c.page;  // 1/128 for 256 pixels, 1/1024 for 2048
    const engine::Rect& r = LightingBufferShadow::Penumbra.uvRect;
    EXPECT_FLOAT_EQ(r.x, 1 / c.page + inset);
    EXPECT_FLOAT_EQ(r.y, 1 / c.page + inset);
    EXPECT_FLOAT_EQ(r.width, 129 / c.page - inset);  // the right edge
    EXPECT_FLOAT_EQ(r.height, 65 / c.page - inset);  // the top edge
    EXPECT_EQ(LightingBufferShadow::Penumbra.sprite.get(), materials().GetAtlasPenumbraSprite());
  }
  // Without the atlas copy the table stays.
  const engine::Rect before = LightingBufferShadow::Penumbra.uvRect;
  SpriteAtlasManager::Initialize();
  LightingBufferShadow::Penumbra.Calculate();
  EXPECT_EQ(LightingBufferShadow::Penumbra.uvRect, before);
}

TEST_F(ShadowTablesTest, SetupTakesThePenumbraSettingAndTheLightsInsideRule) {
  Lighting2D::commonSettings.drawPenumbra = false;
  light->whenInsideCollider = WhenInsideCollider::DrawAbove;
  LightingBufferShadow::Setup::Calculate(*buffer);
  EXPECT_FALSE(LightingBufferShadow::penumbra);
  EXPECT_TRUE(LightingBufferShadow::drawAbove);
  Lighting2D::commonSettings.drawPenumbra = true;
  light->whenInsideCollider = WhenInsideCollider::DrawInside;
  LightingBufferShadow::Setup::Calculate(*buffer);
  EXPECT_TRUE(LightingBufferShadow::penumbra);
  EXPECT_FALSE(LightingBufferShadow::drawAbove);
}

}  // namespace
}  // namespace shadow_test
