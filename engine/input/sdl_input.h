#pragma once
#include <SDL.h>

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
  // Drains SDL's event queue while SDL video runs: input goes to Input::Apply, pads are opened
  // and closed as they come and go, and a close request asks the application to quit. Other
  // parts that need window events watch them with SDL_AddEventWatch.
  static void Poll();
};

}  // namespace engine
