#pragma once
#include "engine/core/vector.h"

namespace engine {

class Graphic;
class Selectable;

// Finds what the pointer is over on the screen-space canvases.
class GraphicRaycaster {
 public:
  // The topmost graphic that takes the pointer at a screen point (pixels, origin bottom left):
  // later canvases (higher sorting order) and later-drawn graphics are on top.
  static Graphic* Raycast(Vector2 screenPoint);
  // The live control at or above the topmost graphic there, or none.
  static Selectable* SelectableAt(Vector2 screenPoint);
};

}  // namespace engine
