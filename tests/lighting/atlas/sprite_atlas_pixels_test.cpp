#include <gtest/gtest.h>

#include "engine/render/render_fixture.h"
#include "lighting/atlas/sprite_atlas_manager.h"
#include "lighting/settings/lighting2d.h"
#include "support/clean_world.h"

namespace {

using namespace render_test;

class SpriteAtlasPixelsTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    test_support::ResetWorld();
    Lighting2D::ResetToDefaults();
    SpriteAtlasManager::Initialize();
  }
  void TearDown() override {
    SpriteAtlasManager::Initialize();
    HeadlessTest::TearDown();
  }
};

// The page is on the GPU before a sprite is placed; the update that places one sends the new
// pixels, so the atlas copy draws in that same frame.
TEST_F(SpriteAtlasPixelsTest, APlacedSpriteDrawsFromThePageAfterTheUpdate) {
  PixelCamera({0, 0, 1, 1});
  Texture2D& page = *SpriteAtlasManager::GetAtlasPage()->texture;
  page.filterMode = FilterMode::Point;
  auto source = Sprite::Create(SolidTexture(8, 8, {1, 0, 0, 1}), {0, 0, 8, 8}, {0, 0}, 1);
  SpriteRenderer* drawn = PlaceSprite(SolidTexture(1, 1, {0, 1, 0, 1}), {20, 20, 0});
  drawn->sprite = Sprite::Create(SpriteAtlasManager::GetAtlasPage()->texture, {1, 1, 8, 8}, {0, 0}, 1);
  EXPECT_TRUE(Near(Frame()->GetPixel32(24, 24), Rgb(0, 0, 255)));  // transparent page over blue

  EXPECT_EQ(SpriteAtlasManager::RequestSprite(source.get(), SpriteAtlasRequest::Type::Normal), nullptr);
  SpriteAtlasManager::Update();
  drawn->sprite = SpriteAtlasManager::RequestSprite(source.get(), SpriteAtlasRequest::Type::Normal);
  ASSERT_NE(drawn->sprite, nullptr);
  EXPECT_TRUE(Near(Frame()->GetPixel32(24, 24), Rgb(255, 0, 0)));
}

}  // namespace
