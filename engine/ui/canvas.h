#pragma once
#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/rect.h"
#include "engine/core/vector.h"

namespace engine {

class Graphic;

// A screen-space user-interface root, drawn over the whole screen after every camera.
// Layout happens in canvas units: the canvas is scaled so that its reference resolution
// fits the screen, blending the width and height ratios (in log space) by
// matchWidthOrHeight, 0 following the width and 1 the height. The layout therefore holds at
// any window size and aspect. A canvas under another canvas is part of that canvas.
class Canvas : public Behaviour {
 public:
  Vector2 referenceResolution{1280, 720};
  float matchWidthOrHeight = 0.5f;
  int sortingOrder = 0;  // higher draws later, on top

  // Screen pixels per canvas unit (1 without a usable reference resolution).
  float scaleFactor() const;
  // The whole canvas in canvas units: the screen divided by the scale factor.
  Rect area() const;
  bool isRootCanvas() const;

  // The outermost canvas at or above `go`, or none.
  static Canvas* RootOf(const GameObject* go);
  // The root canvases that are live, lowest sorting order first (ties keep enabling order).
  static const std::vector<Canvas*>& SortedRootCanvases();
  // Calls fn for every live graphic of this canvas in drawing order (parents before children).
  void ForEachGraphic(const std::function<void(Graphic*)>& fn) const;

  // The screen size the canvases lay out on, in pixels (Screen::width() and height()).
  static Vector2 screenSize();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
