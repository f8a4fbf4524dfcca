#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "../gameplay/in_game_fixture.h"
#include "engine/platform/graphics_device.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "game/gameplay/paddle_sparks.h"
#include "engine/render/mesh_renderer.h"
#include "lighting/buffer/lighting_buffer_2d.h"
#include "lighting/pipeline/lighting_mesh_renderer.h"
#include "lighting/sprite/lighting_sprite_renderer_2d.h"
#include "lighting/collider/lighting_collider_2d.h"
#include "lighting/debug/lighting_debug.h"
#include "lighting/debug/lighting_debug_overlay.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "lighting/manager/lighting_manager_2d.h"
#include "lighting/settings/lighting2d.h"
#include "lighting/settings/lighting2d_settings_profile.h"
#include "lighting/buffer/lighting_main_buffer_2d.h"
#include "engine/render/render_texture.h"
#include "lighting/source/lighting_source_2d.h"

namespace {

// After every update of a frame: whether the light's buffer is drawn this frame, and whether a
// light-blocking object that moved in this frame or the one before stood within its reach.
class RedrawProbe : public engine::Behaviour {
 public:
  LightingSource2D* light = nullptr;
  int frames = 0, redraws = 0, redrawsWithoutMovingCaster = 0;

  void LateUpdate() override {
    ++frames;
    const bool casterNear = CasterMovedNear();
    const bool redrawn = light->buffer && light->buffer->bufferCamera && light->buffer->bufferCamera->enabled();
    if (redrawn) ++redraws;
    if (redrawn && !casterNear && !casterNearBefore_ && frames > 2) ++redrawsWithoutMovingCaster;
    casterNearBefore_ = casterNear;
  }

 private:
  bool CasterMovedNear() const {
    const engine::Vector3 l = light->transform()->position();
    for (LightingCollider2D* c : LightingCollider2D::GetList()) {
      if (!c->movement.moved) continue;
      const engine::Vector2 p = c->Position2D();
      const float reach = c->shape.GetFrustumDistance(*c->transform()) + light->lightSize;
      if (std::hypot(p.x - l.x, p.y - l.y) < reach + 0.5f) return true;  // the ball's step in a frame
    }
    return false;
  }
  bool casterNearBefore_ = true;
};

class LitMatchTest : public InGameTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(engine::GraphicsDevice::InitHeadless(160, 90));
    InGameTest::SetUp();
    engine::Graphics::Install();
    // Small light buffers keep the test quick; the settings stay (no profile applied).
    Lighting2D::ResetToDefaults();
    Lighting2D::lightingSourceSettings.fixedLightTextureSize = LightingSourceTextureSize::px128;
    LightingManager2D::initialized = true;
  }
  void TearDown() override {
    InGameTest::TearDown();
    engine::Graphics::Uninstall();
    Lighting2D::ResetToDefaults();
    LightingManager2D::initialized = false;
  }
};

TEST_F(LitMatchTest, TheBallThePaddlesAndTheWallsBlockLightAndTheGoalsDoNot) {
  Load(GameMode::SINGLEPLAYER);
  for (const char* name : {"Ball", "Paddle Player 1", "Paddle Player 2", "Wall Top", "Wall Bottom"})
    EXPECT_NE(Find(name)->GetComponent<LightingCollider2D>(), nullptr) << name;
  for (const char* name : {"Goal Player 1", "Goal Player 2"})
    EXPECT_EQ(Find(name)->GetComponent<LightingCollider2D>(), nullptr) << name;
}

// Player one stands still: its paddle's light is drawn again only while the ball passes near it.
// Under the "Lighting Sun" profile the sun's shadows of the ball and of both paddles stand out in
// the light map: a point inside each shadow gets far less light than the point as far away on
// the sunny side, though each object's own light shines on both alike.
TEST_F(LitMatchTest, UnderTheSunTheBallAndThePaddlesCastPlainShadows) {
  auto sun = Lighting2DSettingsProfile::Load("Profiles/Lighting Sun");
  ASSERT_TRUE(sun);
  Lighting2D::profile = sun;
  Lighting2D::UpdateByProfile(sun.get());
  Lighting2D::lightingSourceSettings.fixedLightTextureSize = LightingSourceTextureSize::px128;
  engine::GraphicsDevice::InitHeadless(640, 360);
  engine::Screen::SetResolution(640, 360, false);
  Load(GameMode::SINGLEPLAYER);
  GlobalGameState::gInputMode = InputMode::KEYBOARD;  // nothing moves player one's paddle
  ball()->transform()->SetPosition({0, 1, 0});
  ball()->rb->SetVelocity({0, 0});
  RunFrames(3);
  engine::Camera* cam = engine::Camera::main();
  auto& map = *LightingMainBuffer2D::Get(cam)->renderTexture;
  const std::vector<engine::Color> colors = map.ReadColors();
  // The light map's grey at a world point (it covers the camera's view).
  auto grey = [&](engine::Vector2 p) {
    const engine::Vector3 s = cam->WorldToViewportPoint({p.x, p.y, 0});
    const int x = static_cast<int>(s.x * map.width()), y = static_cast<int>(s.y * map.height());
    const engine::Color& c = colors[static_cast<std::size_t>(y) * map.width() + x];
    return (c.r + c.g + c.b) / 3;
  };
  const float a = Lighting2D::dayLightingSettings.sunDirection * 0.017453292f;
  const engine::Vector2 along{std::cos(a), std::sin(a)};
  struct Case {
    const char* what;
    engine::Vector2 at;
    float reach;  // how far along the sun's way the point lies from the object's centre
  } cases[] = {{"ball", {0, 1}, 0.6f}, {"player one's paddle", {-8.2f, 0}, 0.55f}, {"the computer's paddle", {8.2f, 0}, 0.55f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const float shade = grey({c.at.x + along.x * c.reach, c.at.y + along.y * c.reach});
    const float sunny = grey({c.at.x - along.x * c.reach, c.at.y - along.y * c.reach});
    EXPECT_LT(shade, sunny * 0.6f) << "shade " << shade << ", sunny " << sunny;
  }
}

// The lighting counters' panel leaves the HUD's score rows and pause button uncovered.
TEST_F(LitMatchTest, TheLightingOverlayHidesNoPartOfTheHud) {
  for (auto [w, h] : {std::pair{1280, 720}, std::pair{1920, 1080}, std::pair{1024, 768}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    engine::Screen::SetResolution(w, h, false);
    Load(GameMode::SINGLEPLAYER);
    manager->gamepadLayer->SetActive(true);  // the pad hints along the bottom
    const engine::Rect panel = LightingDebugOverlay::PanelRect();
    ASSERT_GT(panel.height, 0);
    int checked = 0;
    std::vector<engine::Transform*> walk{Find("HUD")->transform()};
    while (!walk.empty()) {
      engine::Transform* t = walk.back();
      walk.pop_back();
      walk.insert(walk.end(), t->children().begin(), t->children().end());
      if (!t->gameObject()->GetComponent<engine::Graphic>() || !t->gameObject()->activeInHierarchy()) continue;
      const engine::Rect r = t->gameObject()->GetComponent<engine::RectTransform>()->ScreenRect();
      const bool overlaps = r.xMin() < panel.xMax() && panel.xMin() < r.xMax() && r.yMin() < panel.yMax() &&
                            panel.yMin() < r.yMax();
      EXPECT_FALSE(overlaps) << t->gameObject()->name;
      ++checked;
    }
    EXPECT_GE(checked, 11) << "the labels, the markers, the pause button and the pad hints";
  }
}

TEST_F(LitMatchTest, ALightWithoutAMovingCasterInReachIsNotRedrawn) {
  Load(GameMode::SINGLEPLAYER);
  std::map<std::string, RedrawProbe*> probes;
  for (LightingSource2D* light : LightingSource2D::GetList()) {
    auto* probe = light->gameObject()->AddComponent<RedrawProbe>();
    probe->light = light;
    probes[light->transform()->parent()->gameObject()->name] = probe;
  }
  RunFrames(300);
  const RedrawProbe* idle = probes.at("Paddle Player 1");
  EXPECT_EQ(idle->frames, 300);
  EXPECT_EQ(idle->redrawsWithoutMovingCaster, 0);
  // The ball's own light goes with it and is drawn whenever it moves.
  EXPECT_LT(idle->redraws * 3, probes.at("Ball")->redraws) << idle->redraws;
}

// The day pass draws nothing from the game's seeded generator: with a sun that turns every
// frame (a new hull for the ball and each paddle in every frame) a seeded match plays exactly
// as it does without the day pass.
TEST_F(LitMatchTest, ASeededMatchPlaysTheSameWithTheDayPassOnAndOff) {
  int hulls = 0;
  auto play = [&](bool day) {
    Lighting2D::dayLightingSettings.drawDayShadows = day;
    engine::Random::InitState(5);
    Load(GameMode::SINGLEPLAYER);
    std::vector<float> trace;
    for (int frame = 0; frame < 300; ++frame) {
      Lighting2D::dayLightingSettings.sunDirection = -90.0f + frame;
      RunFrames(1);
      hulls += LightingDebug::ConvexHullGenerations;  // counted per frame
      if (frame % 20 == 0) {
        const engine::Vector3 p = ball()->transform()->position();
        trace.insert(trace.end(), {p.x, p.y, static_cast<float>(manager->player1Score), static_cast<float>(manager->player2Score)});
      }
    }
    return trace;
  };
  const std::vector<float> without = play(false);
  // A fresh world for the second match, as for a test of its own.
  TearDown();
  SetUp();
  const std::vector<float> with = play(true);
  EXPECT_GE(hulls, 3 * 250) << "the sun turned the shadows";
  EXPECT_EQ(with, without);
}

}  // namespace

namespace {

// The sparks of a hit: out of the paddle's face towards the court, lighting the light map and
// shown as additive quads from the pool, and gone again within their lifetime, their quads back
// in the pool for the next hit.
TEST_F(LitMatchTest, APaddleHitThrowsSparksThatFadeAndGiveBackTheirQuads) {
  Load(GameMode::SINGLEPLAYER);
  auto* sparks = Find("Paddle Player 2")->GetComponent<PaddleSparks>();
  ASSERT_NE(sparks, nullptr);
  int frames = 0;
  while (!sparks->bursting() && frames < 200) {
    RunFrames(1);
    ++frames;
  }
  ASSERT_TRUE(sparks->bursting()) << "the serve reaches the computer's paddle";
  const float face = Find("Paddle Player 2")->transform()->position().x;
  RunFrames(3);
  for (int i = 0; i < PaddleSparks::kSparkCount; ++i) {
    LightingSpriteRenderer2D* spark = sparks->Spark(i);
    EXPECT_TRUE(spark->enabled());
    EXPECT_LT(spark->transform()->position().x, face) << "flying towards the court";
  }
  int shown = 0;
  for (LightingMeshRenderer* quad : LightingMeshRenderer::GetList())
    if (dynamic_cast<LightingSpriteRenderer2D*>(quad->owner.get()) && quad->meshRenderer->enabled()) ++shown;
  EXPECT_GE(shown, PaddleSparks::kSparkCount) << "each spark shines as an additive quad";

  RunFrames(static_cast<int>(PaddleSparks::kLifetime / 0.02f) + 1);
  EXPECT_FALSE(sparks->bursting());
  for (int i = 0; i < PaddleSparks::kSparkCount; ++i) EXPECT_FALSE(sparks->Spark(i)->enabled());
  int freeQuads = 0;
  for (LightingMeshRenderer* quad : LightingMeshRenderer::GetList()) freeQuads += quad->free;
  EXPECT_GE(freeQuads, PaddleSparks::kSparkCount) << "the sparks' quads went back to the pool";
  const int quads = LightingMeshRenderer::GetCount();
  sparks->Burst({8, 0}, {-1, 0});
  RunFrames(2);
  EXPECT_EQ(LightingMeshRenderer::GetCount(), quads) << "the next hit reuses them";
}

}  // namespace
