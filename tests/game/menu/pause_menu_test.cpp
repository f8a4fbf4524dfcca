/*
 * Checks the pause menu's cycle: Open freezes game time and shows the panel, Resume hides the
 * panel and counts down, and the menu object goes inactive once the countdown ends. The countdown
 * runs on real time because Time::timeScale is 0 for most of it, so the tests advance by real
 * seconds or by fixed frames. Key presses are scripted for a coming frame and reach the menu
 * through the normal input path. The time scale, the input mode and the input state are global, so
 * the fixture sets up input and mode before each test.
 */
#include <string>
#include <vector>

#include "../game_fixture.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text.h"
#include "game/gameplay/global_game_state.h"
#include "game/menu/pause_menu.h"
#include "game/services/game_input.h"

using engine::GameObject;
using engine::Time;

namespace {

// A pause menu with its controls under "Panel" and the counter outside them.
class PauseMenuTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    engine::Input::Reset();
    engine::Input::Install();
    InstallGameInput();
    GlobalGameState::gInputMode = InputMode::PC;
    events = GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    counter = GameObject::Create("Counter")->AddComponent<engine::Text>();
    auto* menuObject = GameObject::Create("PauseMenu");
    // Starts inactive, so Open has to activate the object itself as well as show the panel.
    menuObject->SetActive(false);
    menu = menuObject->AddComponent<PauseMenu>();
    panel = Child("Panel", menuObject);
    resume = Child("ResumeButton", panel);
    resume->AddComponent<engine::Button>();
    exitButton = Child("ExitButton", panel);
    exitButton->AddComponent<engine::Button>();
    layer = Child("GamepadLayer", panel);
    menu->resumeFirstBtn = resume;
    menu->gamepadLayer = layer;
    menu->cooldownCounter = counter;
  }
  void TearDown() override {
    engine::InputScript::Clear();
    engine::Input::Reset();
    GameTest::TearDown();
  }
  static GameObject* Child(const char* name, GameObject* parent) {
    auto* go = GameObject::Create(name);
    go->transform()->SetParent(parent->transform(), false);
    return go;
  }
  // The pause key goes down in the next frame.
  static void PressPauseKeyNextFrame() {
    engine::ScriptedInput down, up;
    down.frame = Time::frameCount + 1;
    down.event.type = engine::InputEvent::Type::KeyDown;
    down.event.key = engine::KeyCode::Escape;
    // Copied once the frame and key are filled in, so the release differs only in its type and in
    // coming one frame later.
    up = down;
    up.frame += 1;
    up.event.type = engine::InputEvent::Type::KeyUp;
    engine::InputScript::Use({down, up});
  }
  // Runs frames until `seconds` of real time have passed since `start`.
  static void RunUntil(float start, float seconds) {
    while (Time::realtimeSinceStartup() - start < seconds - 1e-4f) RunFrames(1);
  }
  // The full state of an open menu: visible, game time frozen, no counter text, and counterVal at
  // -1, which means no countdown is running.
  bool Shown() const {
    return menu->gameObject()->activeSelf() && menu->isVisible && panel->activeSelf() && Time::timeScale == 0 &&
           counter->text.empty() && menu->counterVal == -1;
  }

  engine::EventSystem* events = nullptr;
  engine::Text* counter = nullptr;
  PauseMenu* menu = nullptr;
  GameObject *panel = nullptr, *resume = nullptr, *exitButton = nullptr, *layer = nullptr;
};

TEST_F(PauseMenuTest, OpenFreezesAndShowsTheControlsWithResumeSelected) {
  RunFrames(1);
  // Left-over text and a selection on the other button make sure that Open really clears the one
  // and moves the other.
  counter->text = "stale";
  events->SetSelectedGameObject(exitButton);
  menu->Open();
  EXPECT_TRUE(Shown());
  EXPECT_TRUE(menu->IsActive());
  EXPECT_TRUE(menu->IsVisible());
  EXPECT_EQ(events->currentSelectedGameObject(), resume);
  RunFrames(1);
  EXPECT_FALSE(layer->activeSelf());  // hints only with a pad
}

TEST_F(PauseMenuTest, CountdownRunsOnRealTimeWhileTheMatchIsFrozen) {
  struct Sample {
    float at;  // seconds of real time after Resume
    const char* text;
    float timeScale;
    bool active;
  };
  // Samples lie 0.1 s either side of each one-second boundary. Game time restarts together with
  // "Go!" at 3 s, one second before the menu goes inactive and the text is cleared.
  const std::vector<Sample> table = {
      {0.0f, "3", 0, true},   {0.9f, "3", 0, true},    {1.1f, "2", 0, true}, {1.9f, "2", 0, true},
      {2.1f, "1", 0, true},   {2.9f, "1", 0, true},    {3.1f, "Go!", 1, true}, {3.9f, "Go!", 1, true},
      {4.1f, "", 1, false},   {6.0f, "", 1, false},
  };
  RunFrames(1);
  menu->Open();
  RunFrames(10);
  menu->Resume();
  float start = Time::realtimeSinceStartup();
  EXPECT_FALSE(menu->isVisible);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_TRUE(counter->gameObject()->activeInHierarchy());
  for (const Sample& s : table) {
    RunUntil(start, s.at);
    EXPECT_EQ(counter->text, s.text) << s.at;
    EXPECT_EQ(Time::timeScale, s.timeScale) << s.at;
    EXPECT_EQ(menu->gameObject()->activeSelf(), s.active) << s.at;
  }
  EXPECT_EQ(menu->counterVal, -1);
}

TEST_F(PauseMenuTest, PauseKeyDuringTheCountdownReturnsToTheShownMenu) {
  for (float pressAt : {0.5f, 1.5f, 2.5f, 3.5f}) {  // during "3", "2", "1" and "Go!"
    RunFrames(1);
    menu->Open();
    menu->Resume();
    float start = Time::realtimeSinceStartup();
    RunUntil(start, pressAt);
    // At 3.5 s the game is already running again, so this press must also set the time scale back
    // to 0.
    PressPauseKeyNextFrame();
    RunFrames(2);
    EXPECT_TRUE(Shown()) << pressAt;
    // Three more seconds exceed the one-second step, so a step still pending would have changed
    // the counter or the time scale by now.
    RunUntil(start, pressAt + 3);
    EXPECT_TRUE(Shown()) << pressAt;  // the pending step was stopped
    menu->Resume();
    EXPECT_EQ(counter->text, "3") << pressAt;  // counts again from the start
    // Five seconds outlast the whole four-second countdown.
    RunUntil(Time::realtimeSinceStartup(), 5);
    EXPECT_FALSE(menu->IsActive()) << pressAt;
    EXPECT_EQ(Time::timeScale, 1) << pressAt;
  }
}

TEST_F(PauseMenuTest, EveryCountdownStepLastsOneSecondOfFrames) {
  Time::UseFixedFrameTime(1.0 / 64);  // exact in binary: 64 frames make one second
  RunFrames(1);
  menu->Open();
  PressPauseKeyNextFrame();
  RunFrames(1);  // the pause key resumes from inside the frame's updates
  // The frame that handled the key already shows "3", so it counts as the first of that label's 64
  // frames.
  std::vector<std::pair<std::string, int>> shown = {{counter->text, 1}};
  // The limit ends the loop if the countdown never finishes; a correct one needs 4 × 64 = 256
  // frames and one more to close.
  for (int frame = 0; frame < 600 && menu->IsActive(); ++frame) {
    RunFrames(1);
    if (counter->text == shown.back().first) ++shown.back().second;
    else shown.emplace_back(counter->text, 1);
  }
  // The closing entry is the single frame in which the menu goes inactive and the text is cleared,
  // after which the loop stops.
  const std::vector<std::pair<std::string, int>> expected = {{"3", 64}, {"2", 64}, {"1", 64}, {"Go!", 64}, {"", 1}};
  EXPECT_EQ(shown, expected);
}

TEST_F(PauseMenuTest, PauseKeyWhileShownResumes) {
  RunFrames(1);
  menu->Open();
  RunFrames(1);
  PressPauseKeyNextFrame();
  RunFrames(1);
  EXPECT_FALSE(menu->isVisible);
  EXPECT_EQ(counter->text, "3");
  EXPECT_EQ(Time::timeScale, 0);
}

TEST_F(PauseMenuTest, HintLayerFollowsThePadWhileShown) {
  GlobalGameState::gInputMode = InputMode::GAMEPAD;
  RunFrames(1);
  menu->Open();
  events->SetSelectedGameObject(exitButton);
  RunFrames(1);
  EXPECT_TRUE(layer->activeSelf());
  GlobalGameState::gInputMode = InputMode::PC;
  RunFrames(1);
  EXPECT_FALSE(layer->activeSelf());
  GlobalGameState::gInputMode = InputMode::GAMEPAD;
  // With the selection moved away first, the final check shows that the pad's return puts it back
  // on resume.
  events->SetSelectedGameObject(exitButton);
  RunFrames(1);
  EXPECT_TRUE(layer->activeSelf());
  EXPECT_EQ(events->currentSelectedGameObject(), resume);
}

TEST_F(PauseMenuTest, ExitUnfreezesAndLoadsTheMenu) {
  bool menuBuilt = false;
  engine::SceneManager::RegisterScene("Menu", [&] { menuBuilt = true; });
  RunFrames(1);
  menu->Open();
  menu->Exit();
  // The time scale is restored at once, while the scene is built in the next frame, so the menu
  // scene does not start frozen.
  EXPECT_EQ(Time::timeScale, 1);
  RunFrames(1);
  EXPECT_TRUE(menuBuilt);
  EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), "Menu");
}

}  // namespace
