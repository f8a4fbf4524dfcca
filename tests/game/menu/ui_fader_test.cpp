/*
 * Checks that UIFader moves a canvas group's alpha from its current value to 1 or 0 over a
 * duration in game time. Each fade runs as a coroutine on the fader, so the tests also check that
 * none is left over.
 */
#include "../game_fixture.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "game/menu/ui_fader.h"

namespace {

class UIFaderTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    auto* go = engine::GameObject::Create("Panel");
    group = go->AddComponent<engine::CanvasGroup>();
    fader = go->AddComponent<UIFader>();
    fader->uiElement = group;
  }
  engine::CanvasGroup* group = nullptr;
  UIFader* fader = nullptr;
};

TEST_F(UIFaderTest, FadesFromTheCurrentAlphaOnGameTime) {
  struct Case {
    float startAlpha;
    bool in;
    float halfway;
    float end;
  };
  // The third case starts at 0.5, so its halfway point is 0.75.
  for (const Case& c : {Case{0.0f, true, 0.5f, 1.0f}, Case{1.0f, false, 0.5f, 0.0f}, Case{0.5f, true, 0.75f, 1.0f}}) {
    group->alpha = c.startAlpha;
    if (c.in) fader->FadeIn(1.0f);
    else fader->FadeOut(1.0f);
    EXPECT_FLOAT_EQ(group->alpha, c.startAlpha);
    RunFrames(25);  // 0.5 s of 20 ms frames
    // One frame changes alpha by at most 0.02 here, so the tolerance allows being one frame off.
    EXPECT_NEAR(group->alpha, c.halfway, 0.03f);
    RunFrames(30);
    EXPECT_FLOAT_EQ(group->alpha, c.end);
    EXPECT_FALSE(fader->HasCoroutines());
  }
}

TEST_F(UIFaderTest, PausedGameDoesNotFade) {
  group->alpha = 0;
  fader->FadeIn(0.5f);
  engine::Time::timeScale = 0;
  // Two seconds' worth of frames, four times the fade's duration.
  RunFrames(100);
  EXPECT_FLOAT_EQ(group->alpha, 0);
  engine::Time::timeScale = 1;
  RunFrames(30);
  EXPECT_FLOAT_EQ(group->alpha, 1);
}

TEST_F(UIFaderTest, ZeroOrNegativeDurationJumpsToTheEnd) {
  for (float duration : {0.0f, -2.0f}) {
    group->alpha = 0.3f;
    fader->FadeOut(duration);
    EXPECT_FLOAT_EQ(group->alpha, 0);
    RunFrames(1);
    EXPECT_FALSE(fader->HasCoroutines());
  }
}

}  // namespace
