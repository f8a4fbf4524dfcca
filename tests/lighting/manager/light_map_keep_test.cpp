#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/graphics.h"
#include "engine/render/material.h"
#include "engine/render/render_texture.h"
#include "engine/render/screen_buffer.h"
#include "engine/render/shader.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "lighting/buffer/lighting_main_buffer_2d.h"
#include "lighting/daylighting/day_lighting_fixture.h"
#include "lighting/render/on_render_mode.h"
#include "lighting/source/light_fixture.h"
#include "lighting/sprite/lighting_sprite_renderer_2d.h"

namespace light_test {
namespace {

using engine::Color;
using engine::Texture2D;

// A light map kept because nothing it draws changed, or drawn again only where what it draws
// changed, or drawn again over the kept day pass (a wide day caster standing still), holds the
// same picture as one drawn again whole, and the screen composited from it (through the screen light once it was kept two frames) is
// the one composited from a light map drawn again. One scene is played twice, frame by frame,
// with keeping on and off; every few frames one thing that the light map draws changes (or one
// that it does not). The light map is half the screen's size, as the shipped profiles make it,
// and under the composite lies a picture of many colours, so that the multiply rounds.
class LightMapKeepTest : public LightTest {
 protected:
  struct Scene {
    engine::Camera* camera;
    LightingSource2D* flicker;
    LightingSource2D* pooled;
    engine::Transform* nearCaster;
    engine::Transform* farCaster;
    LightingSpriteRenderer2D* glow;
    std::shared_ptr<Texture2D> glowTexture;
    engine::Transform* dayCaster;  // none without day shadows
  };

  struct Step {
    int frame;
    const char* what;
    bool drawsDifferently;  // whether the light map must be drawn again that frame
    std::function<void(Scene&)> change;
  };

  static std::vector<Step> Steps(bool dayShadow = false) {
    std::vector<Step> steps = {
        {3, "a light's alpha (flicker)", true, [](Scene& s) { s.flicker->lightAlpha = 0.6f; }},
        {6, "a light's colour", true, [](Scene& s) { s.flicker->lightColor = {1, 0.5f, 0.25f, 1}; }},
        {9, "a caster in a light's reach", true, [](Scene& s) { s.nearCaster->SetPosition({27, 27, 0}); }},
        {12, "a caster out of every light's reach", false, [](Scene& s) { s.farCaster->SetPosition({120, 4, 0}); }},
        {15, "a lit sprite's colour", true, [](Scene& s) { s.glow->color = {0.2f, 0.9f, 0.4f, 1}; }},
        {18, "a lit sprite's picture", true,
         [](Scene& s) {
           s.glowTexture->SetPixel(2, 2, Color{0, 0, 0, 1});
           s.glowTexture->Apply();
         }},
        {21, "the camera's position", true, [](Scene& s) { s.camera->transform()->SetPosition({33, 23, -10}); }},
        {24, "the camera's size", true, [](Scene& s) { s.camera->orthographicSize = 20; }},
        {27, "the darkness colour", true,
         [](Scene&) { Lighting2D::commonSettings.darknessColor = {0.3f, 0.1f, 0.2f, 1}; }},
        {30, "a light switched off: its buffer back to the pool", true,
         [](Scene& s) { s.pooled->SetEnabled(false); }},
        {33, "the light on again, on a buffer from the pool", true, [](Scene& s) { s.pooled->SetEnabled(true); }},
        {36, "a light's size", true, [](Scene& s) { s.flicker->lightSize = 8; }},
        {39, "a light moved", true, [](Scene& s) { s.pooled->transform()->SetPosition({52, 36, 0}); }},
        {42, "two lights far apart changed together", true,
         [](Scene& s) {
           s.flicker->lightAlpha = 0.8f;
           s.pooled->lightColor = {0.5f, 0.75f, 1, 1};
         }},
    };
    if (dayShadow)
      steps.push_back({45, "the day caster moved", true, [](Scene& s) { s.dayCaster->SetPosition({30, 38, 0}); }});
    return steps;
  }

  // A picture below the composite covering the screen, a different colour in every cell.
  static void ColouredBackdrop() {
    auto texture = std::make_shared<Texture2D>(16, 12);
    texture->filterMode = engine::FilterMode::Point;
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 16; ++x) texture->SetPixel(x, y, Color{x / 15.0f, y / 11.0f, (x * y % 7) / 6.0f, 1});
    texture->Apply();
    auto* r = GameObject::Create("Backdrop")->AddComponent<engine::SpriteRenderer>();
    r->transform()->SetPosition({32, 24, 0});
    r->sprite = engine::Sprite::Create(texture, {0, 0, 16, 12}, {0.5f, 0.5f}, 0.2f);
    r->sortingOrder = -100;
  }

  // What the composite is laid over: a picture below it, the game camera's clear alone (the
  // composite comes first), a picture in a texture the game camera draws into, or a picture
  // that a second camera, seeing more of the world, draws again over the first one's image.
  enum class Under { Picture, Clear, OwnTexture, PictureSeenTwice };

  static Scene Build(Under under, bool dayShadow) {
    Scene s{};
    s.camera = MainCamera({32, 24, -10}, 24);
    s.camera->backgroundColor = {0.35f, 0.4f, 0.45f, 1};
    if (under != Under::Clear) ColouredBackdrop();
    if (under == Under::OwnTexture) s.camera->targetTexture = std::make_shared<engine::RenderTexture>(64, 48);
    if (under == Under::PictureSeenTwice) {
      engine::Camera* wide = MainCamera({32, 24, -10}, 30);
      wide->gameObject()->tag = "Untagged";
      wide->clearFlags = engine::CameraClearFlags::Depth;
      wide->depth = 1;
    }
    LightingManager2D::Get();
    s.flicker = Light({22, 24, 0}, 10, "Flicker");
    s.pooled = Light({44, 26, 0}, 10, "Pooled");
    s.nearCaster = BoxCaster({26, 26, 0}, {2, 2})->transform();
    s.farCaster = BoxCaster({100, 4, 0}, {2, 2})->transform();
    s.glowTexture = std::make_shared<Texture2D>(6, 6);
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 6; ++x) s.glowTexture->SetPixel(x, y, Color::white());
    s.glowTexture->Apply();
    auto* go = GameObject::Create("Glow");
    go->transform()->SetPosition({32, 10, 0});
    s.glow = go->AddComponent<LightingSpriteRenderer2D>();
    s.glow->sprite = engine::Sprite::Create(s.glowTexture, {0, 0, 6, 6}, {0.5f, 0.5f}, 1);
    if (dayShadow) {
      // A caster 40 units wide (10 pixels at a quarter pixel per unit), its shadow long enough
      // to cover more than the light map's area: kept as a base.
      day_test::DaySettings();
      std::shared_ptr<engine::Sprite> wide = day_test::OutlinedSprite();
      wide = engine::Sprite::Create(wide->texture(), {0, 0, 10, 10}, {0.5f, 0.5f}, 0.25f);
      wide->SetPhysicsShapePixels({{{0, 0}, {10, 0}, {10, 10}, {0, 10}}});
      LightingCollider2D* caster = day_test::DayCaster(wide, {32, 40, 0}, 30);
      caster->lightingCollisionLayer = LightingLayer::Layer6;  // no light's: it casts day shadows only
      s.dayCaster = caster->transform();
    }
    return s;
  }

  // How a frame's composite was laid.
  enum class Laid { FromTheLightMap, ScreenLightPixelByPixel, ScreenLightOverTheClear };

  struct Played {
    std::vector<std::vector<Color>> lightMaps;  // per frame
    std::vector<std::vector<Color>> images;     // per frame: what the game camera drew into
    std::vector<int> redraws, kept, screenLights, partRedraws;
    std::vector<bool> dayBaseHeld;
    std::vector<Laid> laid;
  };

  static Laid HowLaid() {
    const engine::Material& composite = *OnRenderMode::list.front()->meshRenderer->sharedMaterial;
    if (composite.shader == engine::Shader::Find("Hidden/MultiplyPixelByPixel")) return Laid::ScreenLightPixelByPixel;
    const bool standInDrawn = composite.overClearStandIn &&
                              composite.firstOverClearFrame == engine::Graphics::renderFrameIndex() &&
                              composite.firstOverClearColour == composite.overClearColour;
    return standInDrawn ? Laid::ScreenLightOverTheClear : Laid::FromTheLightMap;
  }

  Played Play(bool keep, Under under = Under::Picture, bool dayShadow = false) {
    test_support::ResetWorld();
    Lighting2D::ResetToDefaults();
    Lighting2D::commonSettings.darknessColor = {0.1f, 0.1f, 0.2f, 1};
    Lighting2D::commonSettings.lightingResolution = 0.5f;
    LightingMainBuffer2D::keepUnchangedLightMaps = keep;
    Scene scene = Build(under, dayShadow);
    const std::vector<Step> steps = Steps(dayShadow);
    Played played;
    for (int frame = 0; frame < 48; ++frame) {
      for (const Step& step : steps)
        if (step.frame == frame) step.change(scene);
      RunFrames(1);
      const LightingMainBuffer2D* buffer = LightingMainBuffer2D::All().front();
      played.lightMaps.push_back(buffer->renderTexture->ReadColors());
      played.redraws.push_back(LightingDebug::LightMapRedraws);
      played.kept.push_back(LightingDebug::LightMapsKept);
      played.partRedraws.push_back(LightingDebug::LightMapPartRedraws);
      played.screenLights.push_back(LightingDebug::ScreenLightRedraws);
      played.dayBaseHeld.push_back(buffer->dayBase().held());
      const auto& target = scene.camera->targetTexture;
      played.images.push_back(target ? target->ReadColors() : engine::ScreenBuffer::ReadPixels()->GetPixels());
      played.laid.push_back(HowLaid());
    }
    LightingMainBuffer2D::keepUnchangedLightMaps = true;
    DayLightingShadowShape::Clear();
    return played;
  }
};

TEST_F(LightMapKeepTest, AKeptLightMapIsTheOneDrawnAgainAndIsDrawnOnlyWhenWhatItDrawsChanged) {
 for (const bool dayShadow : {false, true}) {
  SCOPED_TRACE(dayShadow ? "with a day shadow" : "without day shadows");
  const Played redrawn = Play(false, Under::Picture, dayShadow);
  const Played kept = Play(true, Under::Picture, dayShadow);
  for (std::size_t frame = 0; frame < kept.lightMaps.size(); ++frame) {
    SCOPED_TRACE(frame);
    EXPECT_EQ(redrawn.redraws[frame], 1) << "keeping off: drawn every frame";
    EXPECT_EQ(kept.lightMaps[frame], redrawn.lightMaps[frame]) << "the kept picture differs from the one drawn";
    EXPECT_EQ(kept.redraws[frame] + kept.kept[frame], 1) << "drawn or kept, once a frame";
  }
  // A light map is drawn again when something it draws changed: that frame, or the next for a
  // caster (a light notices it the frame after); then it is kept again.
  for (const Step& step : Steps(dayShadow)) {
    SCOPED_TRACE(step.what);
    const auto f = static_cast<std::size_t>(step.frame);
    // A day caster's shadow is drawn again both that frame and the next.
    const int redraws = std::string(step.what) == "the day caster moved" ? 2 : step.drawsDifferently ? 1 : 0;
    EXPECT_EQ(kept.redraws[f] + kept.redraws[f + 1], redraws);
    EXPECT_EQ(kept.kept[f + 2], 1) << "kept again";
  }
  EXPECT_EQ(kept.kept[2], 1) << "the still scene keeps its light map";
  // A change in one place is drawn again there alone; a new darkness (the clear) draws the
  // whole light map.
  for (const Step& step : Steps()) {
    SCOPED_TRACE(step.what);
    const auto f = static_cast<std::size_t>(step.frame);
    const int part = kept.partRedraws[f] + kept.partRedraws[f + 1];
    const std::string what = step.what;
    if (what == "a light's alpha (flicker)" || what == "a caster in a light's reach" || what == "a lit sprite's colour" ||
        what == "a light moved" || what == "two lights far apart changed together") {
      EXPECT_EQ(part, 1) << "drawn again in part";
    }
    if (what == "the darkness colour") {
      EXPECT_EQ(part, 0) << "drawn again whole";
    }
  }
  // The day pass standing still is kept as the base the redraws start from; a new clear, or
  // the day caster moving, lets it go, and the next redraw takes it up again.
  for (std::size_t frame = 0; frame < kept.dayBaseHeld.size(); ++frame) EXPECT_FALSE(redrawn.dayBaseHeld[frame]);
  if (dayShadow) {
    EXPECT_TRUE(kept.dayBaseHeld[3]) << "a flicker drawn again from the base";
    EXPECT_FALSE(kept.dayBaseHeld[27]) << "a new darkness is a new clear";
    EXPECT_TRUE(kept.dayBaseHeld[30]) << "taken up again at the next redraw";
    EXPECT_FALSE(kept.dayBaseHeld[45]) << "the day caster moved";
    EXPECT_TRUE(kept.dayBaseHeld[46]);
  }
 }
}

TEST_F(LightMapKeepTest, TheImageCompositedFromTheScreenLightIsTheOneCompositedFromTheLightMap) {
  const struct {
    Under under;
    Laid still;  // how a light map kept two frames running is laid
  } cases[] = {
      {Under::Picture, Laid::ScreenLightPixelByPixel},
      {Under::Clear, Laid::ScreenLightOverTheClear},
      {Under::OwnTexture, Laid::FromTheLightMap},
      {Under::PictureSeenTwice, Laid::FromTheLightMap},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.under));
    const Played redrawn = Play(false, c.under);
    const Played kept = Play(true, c.under);
    int laidFromTheScreenLight = 0;
    for (std::size_t frame = 0; frame < kept.images.size(); ++frame) {
      SCOPED_TRACE(frame);
      EXPECT_EQ(kept.images[frame], redrawn.images[frame]) << "the composited image differs";
      EXPECT_EQ(redrawn.laid[frame], Laid::FromTheLightMap) << "a light map drawn every frame is laid as it is";
      // The screen light is laid from the second frame running that kept the light map, and
      // drawn in the first of them only.
      const bool keptTwice = frame > 0 && kept.kept[frame] == 1 && kept.kept[frame - 1] == 1;
      EXPECT_EQ(kept.laid[frame], keptTwice ? c.still : Laid::FromTheLightMap);
      const bool fromTheScreenLight = keptTwice && c.still != Laid::FromTheLightMap;
      const bool first = fromTheScreenLight && !(frame > 1 && kept.kept[frame - 2] == 1);
      EXPECT_EQ(kept.screenLights[frame], first ? 1 : 0);
      laidFromTheScreenLight += fromTheScreenLight;
    }
    if (c.still != Laid::FromTheLightMap) {
      EXPECT_GE(laidFromTheScreenLight, 5) << "the still stretches lay the screen light";
    }
  }
}

}  // namespace
}  // namespace light_test
