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
    LightingBufferPlan::Current() = {};
    SpriteAtlasManager::Initialize();
    ShadowTest::TearDown();
  }

  // Renders the caster's shadow into a white w × h buffer showing the light-space rectangle
  // [left, right] × [bottom, top]; returns the grey levels, row by row from the bottom.
  // With holdFills the fills are held back and drawn after the batch (as a redraw does).
  std::vector<int> Render(const Caster& caster, int w, int h, float left, float right, float bottom, float top,
                          bool holdFills = false) {
    engine::RenderTexture target(w, h);
    engine::RenderTexture::SetActive(&target);
    GL::PushMatrix();
    GL::LoadIdentity();
    GL::LoadProjectionMatrix(engine::Matrix4x4::Ortho(left, right, bottom, top, -100, 100));
    GL::Clear(false, true, engine::Color::white());
    LightingManager2D::Get()->materials.GetAtlasMaterial()->SetPass(0);
    if (holdFills) {
      LightingBufferPlan::Current().holdShadows = true;
      LightingBufferShadow::HoldShadows();
    }
    GL::Begin(GL::TRIANGLES);
    Draw(caster, {}, {1, 1}, 0);
    GL::End();
    if (holdFills) {
      EXPECT_TRUE(LightingBufferShadow::ShadowsHeld());
      LightingBufferShadow::ReleaseFills();
      LightingBufferShadow::ReleaseWedges(*LightingManager2D::Get()->materials.GetAtlasMaterial());
      LightingBufferPlan::Current().holdShadows = false;
    }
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

// Casters of every kind the hidden-part test treats differently: boxes near, far, large, turned
// and wound either way, a many-sided outline, a concave one, an open edge list, and a box
// holding the light.
Caster MixedCasters() {
  Caster caster;
  caster.AddBox(3, 0);
  caster.AddBox(7, 5);
  caster.AddBox(-2, -6, 1.5f);
  caster.Add({{-6, 2}, {-5, 1}, {-4, 2}, {-5, 3}});       // a box turned by 45 degrees
  caster.Add({{5.5f, -3.5f}, {5.5f, -2.5f}, {6.5f, -2.5f}, {6.5f, -3.5f}});  // clockwise
  std::vector<engine::Vector2> round;
  for (int i = 0; i < 12; ++i)
    round.push_back({-4 + 1.2f * std::cos(i * 0.5236f), 6 + 1.2f * std::sin(i * 0.5236f)});
  caster.Add(round);
  caster.Add({{1, 4}, {4, 4}, {4, 7}, {3, 7}, {3, 5}, {1, 5}});  // an L
  caster.Add({{-8, -2}, {-7, -3}, {-8, -4}});
  caster.pairs.back().pop_back();  // open: two edges
  return caster;
}

// Leaving out the hidden fills and wedges changes no pixel of the buffer, and does leave some
// out; neither does holding the shadows back and drawing the fills first, opaque.
TEST_F(ShadowPixels, HiddenPartsLeftOutChangeNoPixel) {
  LightingBufferShadow::visibleHalfSize = 10;
  LightingBufferShadow::visiblePixels = 256;
  for (bool highQuality : {true, false}) {
    SCOPED_TRACE(highQuality);
    LightingBufferShadow::FillWhite.highQuality = highQuality;
    Caster caster = MixedCasters();
    LightingBufferPlan::Current().skipHidden = false;
    const std::vector<int> full = Render(caster, 256, 256, -10, 10, -10, 10);
    size_t fullVertices = 0, keptVertices = 0;
    {
      engine::GLRecorder recorder;
      GL::Begin(GL::TRIANGLES);
      Draw(caster);
      GL::End();
      fullVertices = recorder.batches().at(0).vertices.size();
    }
    LightingBufferPlan::Current().skipHidden = true;
    const std::vector<int> skipped = Render(caster, 256, 256, -10, 10, -10, 10);
    {
      engine::GLRecorder recorder;
      GL::Begin(GL::TRIANGLES);
      Draw(caster);
      GL::End();
      keptVertices = recorder.batches().at(0).vertices.size();
    }
    const std::vector<int> held = Render(caster, 256, 256, -10, 10, -10, 10, true);
    LightingBufferPlan::Current().skipHidden = false;
    ASSERT_EQ(full.size(), skipped.size());
    ASSERT_EQ(full.size(), held.size());
    int differing = 0, differingHeld = 0;
    for (size_t i = 0; i < full.size(); ++i) {
      differing += full[i] != skipped[i];
      differingHeld += full[i] != held[i];
    }
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(differingHeld, 0);
    EXPECT_LT(keptVertices * 5, fullVertices * 4);
  }
}

// A light inside a box (drawn inside): every edge faces away from it and all of it is drawn.
TEST_F(ShadowPixels, HiddenPartsKeepEverythingOfAnOutlineAroundTheLight) {
  LightingBufferShadow::visibleHalfSize = 10;
  LightingBufferShadow::visiblePixels = 256;
  Caster caster;
  caster.AddBox(0.5f, 0, 2);
  auto count = [&](bool skip) {
    LightingBufferPlan::Current().skipHidden = skip;
    engine::GLRecorder recorder;
    GL::Begin(GL::TRIANGLES);
    Draw(caster);
    GL::End();
    LightingBufferPlan::Current().skipHidden = false;
    return recorder.batches().at(0).vertices.size();
  };
  EXPECT_EQ(count(true), count(false));
}

}  // namespace
}  // namespace shadow_test
