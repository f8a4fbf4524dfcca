#pragma once
#include <SDL.h>

#include <vector>

#include "engine/input/input_event.h"

namespace engine {

// SDL as an input source (windowed runs).
class SdlInput {
 public:
  // The engine events of one SDL event, for a window of the given size in pixels (SDL's y
  // runs down from the top, ours up from the bottom). Pad hot-plug is handled by Poll.
  // Mouse events that SDL makes up from touches are dropped.
  static void Translate(const SDL_Event& event, int windowWidth, int windowHeight, std::vector<InputEvent>& out);
  // Drains SDL's event queue while SDL video runs: input goes to Input::Apply, pads are opened
  // and closed as they come and go, and a close request asks the application to quit. Other
  // parts that need window events watch them with SDL_AddEventWatch.
  static void Poll();
};

}  // namespace engine
