#include <gtest/gtest.h>

#include <SDL.h>

#include <optional>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/player_loop.h"
#include "engine/input/input.h"
#include "engine/input/sdl_input.h"
#include "support/clean_world.h"

namespace {

// Writes down every focus change it hears of.
class FocusListener : public engine::Behaviour {
 public:
  std::vector<bool> heard;
  void OnApplicationFocus(bool hasFocus) override { heard.push_back(hasFocus); }
};

// SDL's window-less video driver queues real window events, so they go through the same
// polling as in a window.
class WindowFocusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test_support::ResetWorld();
    engine::Input::Reset();
    engine::Input::Install();
    wasHeadless = engine::Application::isHeadless;
    engine::Application::isHeadless = false;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    engine::Application::SetFocused(true);
    engine::Application::TakeFocusChanges();
  }
  void TearDown() override {
    engine::Application::SetFocused(true);
    engine::Application::TakeFocusChanges();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    engine::Application::isHeadless = wasHeadless;
    engine::Input::Reset();
    test_support::ResetWorld();
  }
  static void Push(SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = static_cast<Uint8>(id);
    SDL_PushEvent(&e);
  }
  bool wasHeadless = false;
};

TEST_F(WindowFocusTest, WindowEventsSayWhetherThePlayerIsThere) {
  struct Case {
    SDL_WindowEventID id;
    std::optional<bool> focused;
  } cases[] = {
      {SDL_WINDOWEVENT_FOCUS_LOST, false}, {SDL_WINDOWEVENT_MINIMIZED, false}, {SDL_WINDOWEVENT_HIDDEN, false},
      {SDL_WINDOWEVENT_FOCUS_GAINED, true}, {SDL_WINDOWEVENT_RESTORED, true},  {SDL_WINDOWEVENT_SHOWN, true},
      {SDL_WINDOWEVENT_MOVED, std::nullopt}, {SDL_WINDOWEVENT_RESIZED, std::nullopt},
  };
  for (const Case& c : cases) {
    SDL_WindowEvent e{};
    e.event = static_cast<Uint8>(c.id);
    EXPECT_EQ(engine::SdlInput::FocusAfter(e), c.focused) << "window event " << c.id;
  }
}

// A window minimised and brought back between two frames (a browser tab hidden, whose frames
// stop meanwhile) still tells the components of the loss, then of the return, in order.
TEST_F(WindowFocusTest, EveryChangeReachesTheStartedComponentsInTheNextFrame) {
  auto* listener = engine::GameObject::Create("Listener")->AddComponent<FocusListener>();
  engine::PlayerLoop::RunFrame();  // started

  Push(SDL_WINDOWEVENT_FOCUS_LOST);
  engine::PlayerLoop::RunFrame();
  EXPECT_FALSE(engine::Application::isFocused());
  EXPECT_EQ(listener->heard, (std::vector<bool>{false}));

  Push(SDL_WINDOWEVENT_MINIMIZED);  // no change: already away
  Push(SDL_WINDOWEVENT_RESTORED);
  Push(SDL_WINDOWEVENT_FOCUS_LOST);
  Push(SDL_WINDOWEVENT_FOCUS_GAINED);
  engine::PlayerLoop::RunFrame();
  EXPECT_TRUE(engine::Application::isFocused());
  EXPECT_EQ(listener->heard, (std::vector<bool>{false, true, false, true}));

  engine::PlayerLoop::RunFrame();
  EXPECT_EQ(listener->heard.size(), 4u) << "a change is told once";
}

// A component starts after the frame's input: one made just before the loss never ran.
TEST_F(WindowFocusTest, AComponentNotStartedYetHearsNothing) {
  auto* listener = engine::GameObject::Create("Listener")->AddComponent<FocusListener>();
  Push(SDL_WINDOWEVENT_FOCUS_LOST);
  engine::PlayerLoop::RunFrame();
  EXPECT_TRUE(listener->heard.empty());
  EXPECT_FALSE(engine::Application::isFocused());
}

}  // namespace
