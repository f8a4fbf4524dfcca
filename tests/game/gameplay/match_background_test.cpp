#include "in_game_fixture.h"

#include "engine/render/camera.h"
#include "game/gameplay/scale_background.h"
#include "lighting/source/lighting_source_2d.h"

namespace {

class MatchBackgroundTest : public InGameTest {};

// The match's shown background covers the whole view of a 4:3 window at its own proportions,
// the camera keeps the court in view, and both follow a change of size; the court light
// flickers around its strength at start.
TEST_F(MatchBackgroundTest, TheShownBackgroundFillsTheViewAndTheCourtLightFlickers) {
  engine::Screen::SetResolution(1000, 750, false);
  Load(GameMode::SINGLEPLAYER);
  ScaleBackground* shown = nullptr;
  for (const auto& bg : manager->backgrounds)
    if (bg && bg->activeSelf()) shown = bg->GetComponent<ScaleBackground>();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->lastScreenWidth, 1000);
  EXPECT_NEAR(engine::Camera::main()->orthographicSize, 7.2, 1e-5);  // 19.2 wide at 4:3
  EXPECT_NEAR(shown->transform()->localScale().x, 4.0 / 3, 1e-5);     // 14.4 / 10.8
  EXPECT_NEAR(shown->transform()->localScale().y, 4.0 / 3, 1e-5);

  engine::Screen::SetResolution(1280, 720, false);
  RunFrames(1);
  EXPECT_NEAR(shown->transform()->localScale().x, 1, 1e-5);
  EXPECT_NEAR(engine::Camera::main()->orthographicSize, 5.4, 1e-5);
  EXPECT_FLOAT_EQ(engine::Camera::main()->aspect(), 1280.0f / 720.0f);

  auto* court = Find("Court Light")->GetComponent<LightingSource2D>();
  const float base = court->lightAlpha;
  bool changed = false;
  for (int i = 0; i < 12; ++i) {
    RunFrames(1);
    changed |= court->lightAlpha != base;
    EXPECT_NEAR(court->lightAlpha, base, 0.1f + 1e-5f);
  }
  EXPECT_TRUE(changed);
}

}  // namespace
