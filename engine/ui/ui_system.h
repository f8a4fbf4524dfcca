#pragma once

namespace engine {

// The user interface's place in the frame.
class UISystem {
 public:
  // Draws every live root canvas after all cameras (Graphics::AddOverlay), lowest sorting
  // order first, each in hierarchy order. Called once at start-up; safe to call again.
  static void Install();
  // Draws the canvases now (the overlay calls it).
  static void DrawCanvases();
};

}  // namespace engine
