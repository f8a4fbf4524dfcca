// Scene tests: a menu scene driven frame by frame through the input script.
#include <string>

#include "engine/core/player_loop.h"
#include "engine/core/scene_manager.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/platform/graphics_device.h"
#include "engine/render/graphics.h"
#include "engine/render/screen_buffer.h"
#include "engine/render/texture.h"
#include "engine/ui/ui_system.h"
#include "support/clean_world.h"
#include "ui_fixture.h"

using namespace engine;

namespace {

// "Menu": an event system and two buttons, "Play" above "Quit", with "Play" selected.
class MenuSceneTest : public UiTest {
 protected:
  // The base fixture and a cleared world come first, then input, and the scene is loaded last
  // because Build makes its objects in that world. ProcessPendingLoad carries out the load that
  // LoadScene asked for, so the pointers are set before the test body starts.
  void SetUp() override {
    UiTest::SetUp();
    test_support::ResetWorld();
    Input::Reset();
    InputScript::Clear();
    Input::Install();
    Input::SetConfiguration({{.name = "Vertical", .negativeButton = KeyCode::S, .positiveButton = KeyCode::W},
                             {.name = "Horizontal", .negativeButton = KeyCode::A, .positiveButton = KeyCode::D}});
    // The builder captures this fixture and stores what it makes in its fields, so each load of
    // "Menu" points play, quit and eventSystem at the new objects.
    SceneManager::RegisterScene("Menu", [this] { Build(); });
    SceneManager::LoadScene("Menu");
    SceneManager::ProcessPendingLoad();
  }
  void TearDown() override {
    InputScript::Clear();
    Input::Reset();
    SceneManager::Reset();
    UiTest::TearDown();
  }
  void Build() {
    canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
    eventSystem = MakeEventSystem();
    play = MakeButton("Play", {640, 400}, &playClicks);
    quit = MakeButton("Quit", {640, 300}, &quitClicks);
    // Green tells a selected button apart on the screen; the pixel tests below look for it.
    for (Button* b : {play, quit}) b->colors.selectedColor = {0, 1, 0, 1};
    eventSystem->SetSelectedGameObject(nullptr);
    eventSystem->SetSelectedGameObject(play->gameObject());
  }
  // Plays a script and runs the frames it covers and one more.
  void Run(const std::string& script, int frames) {
    // A script that does not parse ends only this helper, since ASSERT_TRUE returns from the
    // function it stands in; the test body carries on with the failure recorded.
    std::string error;
    auto events = InputScript::Parse(script, "menu.txt", error);
    ASSERT_TRUE(events) << error;
    InputScript::Use(*events);
    // Script frame numbers count from the last time reset, not from this call. After a run of 4
    // frames, the next script therefore starts at frame 5.
    for (int i = 0; i < frames; ++i) PlayerLoop::RunFrame();
  }
  GameObject* selected() const { return eventSystem->currentSelectedGameObject(); }

  EventSystem* eventSystem = nullptr;
  Button *play = nullptr, *quit = nullptr;
  int playClicks = 0, quitClicks = 0;
};

TEST_F(MenuSceneTest, NavigatingDownThenSubmittingCallsTheSecondButton) {
  struct Case {
    const char* what;
    const char* script;
  } cases[] = {
      {"arrow keys", "1 key-down DownArrow\n2 key-up DownArrow\n3 key-down Return\n4 key-up Return\n"},
      {"vertical axis", "1 key-down S\n2 key-up S\n3 key-down Return\n4 key-up Return\n"},
      {"pad d-pad and button 0", "1 pad-connect 1 Pad\n2 pad-down 1 12\n3 pad-up 1 12\n4 pad-down 1 0\n5 pad-up 1 0\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Reloading gives each case new buttons with "Play" selected, so the move down starts from the
    // same place every time.
    SceneManager::LoadScene("Menu");
    SceneManager::ProcessPendingLoad();
    playClicks = quitClicks = 0;
    // Every script starts at frame 1, so the frame count has to go back before each case.
    Time::Reset();
    Time::UseFixedFrameTime(0.02);
    Input::Reset();
    Input::SetConfiguration({{.name = "Vertical", .negativeButton = KeyCode::S, .positiveButton = KeyCode::W}});
    // The pad script is the longest, with its last event in frame 5; six frames cover it and one
    // more.
    Run(c.script, 6);
    EXPECT_EQ(selected(), quit->gameObject());
    EXPECT_EQ(quitClicks, 1);
    EXPECT_EQ(playClicks, 0);
  }
}

TEST_F(MenuSceneTest, MouseClickAndTouchTapCallTheButton) {
  // (640, 300) is where Build puts "Quit". The press in frame 2 selects it and the release in
  // frame 3 completes the click.
  Run("1 mouse-move 640 300\n2 mouse-down 0\n3 mouse-up 0\n", 4);
  EXPECT_EQ(quitClicks, 1);
  EXPECT_EQ(selected(), quit->gameObject());  // the press selected it
  Run("5 touch-down 1 640 400\n6 touch-up 1 640 400\n", 4);
  EXPECT_EQ(playClicks, 1);
  Run("9 mouse-move 100 100\n10 mouse-down 0\n11 mouse-up 0\n", 4);  // a click on nothing
  // The sum is still the one mouse click and the one tap from before, so the third click reached
  // neither button.
  EXPECT_EQ(playClicks + quitClicks, 2);
  EXPECT_EQ(selected(), nullptr);
}

TEST_F(MenuSceneTest, InactiveEventSystemDoesNothing) {
  eventSystem->gameObject()->SetActive(false);
  EXPECT_EQ(EventSystem::current(), nullptr);
  // The script tries both ways to press a button, keys and mouse, and uses up frames 1 to 7. That
  // is why the later script starts at frame 8.
  Run("1 key-down DownArrow\n2 key-up DownArrow\n3 key-down Return\n4 key-up Return\n5 mouse-move 640 300\n"
      "6 mouse-down 0\n7 mouse-up 0\n",
      7);
  EXPECT_EQ(playClicks + quitClicks, 0);
  EXPECT_EQ(play->currentSelectionState(), SelectionState::Normal);
  // Switched on again it works, from a fresh selection.
  eventSystem->gameObject()->SetActive(true);
  eventSystem->SetSelectedGameObject(play->gameObject());
  // The key is never released here: the press alone submits.
  Run("8 key-down Return\n", 2);
  EXPECT_EQ(playClicks, 1);
}

// Same scene, drawn: the selection shows on the screen.
class MenuScenePixelTest : public MenuSceneTest {
 protected:
  void SetUp() override {
    // The device, graphics and UI system are set up before the base class builds the scene;
    // TearDown takes the scene down first, while graphics are still installed.
    ASSERT_TRUE(GraphicsDevice::InitHeadless(1280, 720));
    Graphics::Install();
    UISystem::Install();
    MenuSceneTest::SetUp();
  }
  void TearDown() override {
    MenuSceneTest::TearDown();
    Graphics::Uninstall();
  }
  Color32 PixelAt(Vector2 p) { return ScreenBuffer::ReadPixels()->GetPixel32(int(p.x), int(p.y)); }
};

TEST_F(MenuScenePixelTest, ClearingThenReselectingShowsTheHighlightAgain) {
  Run("", 1);
  // The selected colour {0, 1, 0, 1} reads back as bytes {0, 255, 0, 255}. Both points are the
  // button positions given in Build.
  EXPECT_EQ(PixelAt({640, 400}), (Color32{0, 255, 0, 255}));
  EXPECT_EQ(PixelAt({640, 300}), (Color32{255, 255, 255, 255}));
  // An end screen closes and opens again with the same control to select.
  canvas->gameObject()->SetActive(false);
  Run("", 1);
  canvas->gameObject()->SetActive(true);
  eventSystem->SetSelectedGameObject(nullptr);
  eventSystem->SetSelectedGameObject(play->gameObject());
  Run("", 1);
  EXPECT_EQ(PixelAt({640, 400}), (Color32{0, 255, 0, 255}));
  // Moving on shows the look on the next control only.
  Run("4 key-down DownArrow\n", 1);
  EXPECT_EQ(PixelAt({640, 400}), (Color32{255, 255, 255, 255}));
  EXPECT_EQ(PixelAt({640, 300}), (Color32{0, 255, 0, 255}));
}

}  // namespace
