// The shadow pass drawn for real on the headless context, with the generated mask and penumbra
// pictures copied to the atlas as the lighting frame does.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/matrix4x4.h"
#include "engine/core/resources.h"
#include "engine/platform/graphics_device.h"
#include "engine/render/material.h"
#include "engine/render/render_texture.h"
#include "engine/render/sprite.h"
#include "lighting/atlas/sprite_atlas_manager.h"
#include "lighting/manager/lighting_manager_2d.h"
#include "lighting/shadow/shadow_fixture.h"

namespace shadow_test {
namespace {

using engine::GL;
using Type = SpriteAtlasRequest::Type;

class ShadowPixels : public ShadowTest {
 protected:
  void SetUp() override {
    ShadowTest::SetUp();
    ASSERT_TRUE(engine::GraphicsDevice::InitHeadless(64, 64));
    engine::Resources::SetRoot(SHADEBALL_ASSETS_DIR);
    SpriteAtlasManager::Initialize();
    // The copies the frame asks the atlas for, made now instead of at the next atlas update.
    auto& materials = LightingManager2D::Get()->materials;
    SpriteAtlasManager::RequestAccess(materials.GetPenumbraSprite().get(), Type::BlackMask);
    SpriteAtlasManager::RequestAccess(materials.GetWhiteMaskSprite().get(), Type::WhiteMask);
    ASSERT_TRUE(materials.GetAtlasPenumbraSprite() && materials.GetAtlasWhiteMaskSprite());
    LightingBufferShadow::FillWhite.Calculate();
    LightingBufferShadow::Penumbra.Calculate();
    LightingBufferShadow::Setup::Calculate(*buffer);
  }
  void TearDown() override {
    SpriteAtlasManager::Initialize();
    ShadowTest::TearDown();
  }

  // Renders the caster's shadow into a white w × h buffer showing the light-space rectangle
  // [left, right] × [bottom, top]; returns the grey levels, row by row from the bottom.
  std::vector<int> Render(const Caster& caster, int w, int h, float left, float right, float bottom, float top) {
    engine::RenderTexture target(w, h);
    engine::RenderTexture::SetActive(&target);
    GL::PushMatrix();
    GL::LoadIdentity();
    GL::LoadProjectionMatrix(engine::Matrix4x4::Ortho(left, right, bottom, top, -100, 100));
    GL::Clear(false, true, engine::Color::white());
    LightingManager2D::Get()->materials.GetAtlasMaterial()->SetPass(0);
    GL::Begin(GL::TRIANGLES);
    Draw(caster, {}, {1, 1}, 0);
    GL::End();
    GL::PopMatrix();
    std::vector<int> levels;
    for (const engine::Color& c : target.ReadColors()) levels.push_back(static_cast<int>(std::lround(c.r * 255)));
    engine::RenderTexture::SetActive(nullptr);
    return levels;
  }
};

TEST_F(ShadowPixels, BehindABoxTheBufferIsDarkAndInFrontLit) {
  Caster caster;
  caster.AddBox(4, 0, 1);
  const std::vector<int> levels = Render(caster, 64, 64, -16, 16, -16, 16);  // two pixels per unit
  auto at = [&](float x, float y) {
    return levels[static_cast<int>((y + 16) * 2) * 64 + static_cast<int>((x + 16) * 2)];
  };
  EXPECT_LE(at(10, 0), 2) << "behind the box";
  EXPECT_LE(at(15, 2), 2) << "behind the box, off the axis";
  EXPECT_GE(at(-8, 0), 253) << "on the light's other side";
  EXPECT_GE(at(2, 0), 253) << "between the light and the box";
  EXPECT_GE(at(6, 12), 253) << "beside the shadow";
}

// A wide penumbra (30 degrees) crossed by a column of pixels far from the caster: from the
// hard shadow to full light the brightness rises smoothly.
TEST_F(ShadowPixels, AcrossThePenumbraBrightnessRisesWithoutBands) {
  light->lightSize = 20;
  light->occlusionSize = 30;
  Caster caster;
  caster.AddBox(1.5f, 0, 0.5f);
  const int w = 8, h = 256;
  const std::vector<int> levels = Render(caster, w, h, 11.75f, 12.25f, 0, 20);
  int previous = levels[w / 2], rises = 0, largest = 0;
  for (int y = 1; y < h; ++y) {
    const int level = levels[y * w + w / 2];
    EXPECT_GE(level, previous - 1) << "row " << y;
    largest = std::max(largest, level - previous);
    if (level > previous) ++rises;
    previous = level;
  }
  EXPECT_LE(levels[w / 2], 2) << "the column starts in the hard shadow";
  EXPECT_GE(previous, 253) << "and ends in full light";
  EXPECT_LE(largest, 4) << "no band edge";
  EXPECT_GE(rises, 60) << "the fade spreads over many rows";
}

}  // namespace
}  // namespace shadow_test
