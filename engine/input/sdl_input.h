#pragma once
#include <SDL.h>

#include <optional>
#include <vector>

#include "engine/input/input_event.h"

namespace engine {

// SDL as an input source (windowed runs).
class SdlInput {
 public:
  // A window's size in SDL's window units and in drawable pixels (they differ on high-DPI
  // screens; positions are reported in pixels, like the screen size).
  struct WindowSize {
    int width = 0, height = 0;
    int pixelWidth = 0, pixelHeight = 0;
  };
  // The engine events of one SDL event (SDL's y runs down from the top, ours up from the
  // bottom). Pad hot-plug is handled by Poll. Mouse events that SDL makes up from touches
  // are dropped.
  static void Translate(const SDL_Event& event, const WindowSize& window, std::vector<InputEvent>& out);
  // Whether a window event leaves the window with the player's attention (focus gained, shown,
  // restored: true) or without it (focus lost, hidden, minimised: false); none for the others.
  static std::optional<bool> FocusAfter(const SDL_WindowEvent& event);
  // Drains SDL's event queue while SDL video runs: input goes to Input::Apply, pads are opened
  // and closed as they come and go, focus changes go to Application::SetFocused, and a close
  // request asks the application to quit. Other parts that need window events watch them with
  // SDL_AddEventWatch.
  static void Poll();
};

}  // namespace engine
