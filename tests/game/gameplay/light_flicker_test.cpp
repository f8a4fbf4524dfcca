#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "game/gameplay/light_flicker.h"
#include "game/gameplay/timer_helper.h"
#include "lighting/source/lighting_source_2d.h"
#include "support/clean_world.h"

using engine::GameObject;
using engine::Time;

namespace {

// Real time is driven by hand; the flicker's hooks are called directly so that the light's own
// frame work stays out of the way.
class LightFlickerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test_support::ResetWorld();
    Time::SetClock([this] { return now; });
    GameObject* go = GameObject::Create("Court Light");
    light = go->AddComponent<LightingSource2D>();
    light->lightAlpha = 0.8f;
    flicker = go->AddComponent<LightFlicker>();
  }
  void TearDown() override {
    Time::UseSystemClock();  // drops the clock that reads this fixture
    test_support::ResetWorld();
  }
  // Advances real time by `seconds` and runs one flicker update.
  void Step(double seconds) {
    now += seconds;
    flicker->Update();
  }

  double now = 100;
  LightingSource2D* light = nullptr;
  LightFlicker* flicker = nullptr;
};

TEST(TimerHelperTest, MeasuresRealTimeSinceItsStartOrLastReset) {
  double now = 10;
  Time::SetClock([&now] { return now; });
  TimerHelper timer = TimerHelper::Create();
  now = 10.25;
  EXPECT_FLOAT_EQ(timer.Get(), 0.25f);
  EXPECT_FLOAT_EQ(timer.GetMillisecs(), 250);
  timer.Reset();
  EXPECT_FLOAT_EQ(timer.Get(), 0);
  Time::UseSystemClock();
}

// Paused (time scale 0), the flicker goes on: at most one change per 1/15 s, always within
// ±0.1 of the strength at start, never drifting.
TEST_F(LightFlickerTest, FlickersAroundTheBaseOnRealTimeWhilePaused) {
  Time::timeScale = 0;
  flicker->Start();
  EXPECT_FLOAT_EQ(flicker->lightAlpha, 0.8f);

  Step(0.05);  // below 1000 / 15 ms
  EXPECT_FLOAT_EQ(light->lightAlpha, 0.8f);
  int changes = 0;
  float last = light->lightAlpha;
  for (int i = 0; i < 200; ++i) {
    Step(0.07);
    ASSERT_GE(light->lightAlpha, 0.7f - 1e-6f);
    ASSERT_LE(light->lightAlpha, 0.9f + 1e-6f);
    changes += light->lightAlpha != last;
    last = light->lightAlpha;
  }
  EXPECT_GT(changes, 190);
  Time::timeScale = 1;
}

TEST_F(LightFlickerTest, ARateOfZeroNeverFlickers) {
  flicker->flickersPerSecond = 0;
  flicker->Start();
  for (int i = 0; i < 10; ++i) Step(100);
  EXPECT_FLOAT_EQ(light->lightAlpha, 0.8f);
}

TEST_F(LightFlickerTest, TheBaseIsTakenOnceAndOverridesLaterChanges) {
  flicker->flickerRangeMin = flicker->flickerRangeMax = 0.05f;
  flicker->Start();
  light->lightAlpha = 3;
  Step(0.1);
  EXPECT_FLOAT_EQ(light->lightAlpha, 0.85f);
  EXPECT_FLOAT_EQ(flicker->lightAlpha, 0.8f);
}

TEST_F(LightFlickerTest, WithoutALightItDoesNothing) {
  GameObject* bare = GameObject::Create("No Light");
  auto* lonely = bare->AddComponent<LightFlicker>();
  lonely->Start();
  EXPECT_FALSE(lonely->timer.has_value());
  lonely->Update();

  // A light destroyed after the start is left alone too.
  flicker->Start();
  engine::Object::DestroyImmediate(light);
  Step(1);
  EXPECT_FALSE(flicker->lightSource);
}

}  // namespace
