#pragma once
#include "engine/core/component.h"
#include "engine/core/rect.h"
#include "engine/core/vector.h"

namespace engine {

// The rectangle of a user-interface element, placed inside its parent's rectangle.
// Units are canvas units (see Canvas); y grows upwards. The anchors are fractions of the
// parent's rectangle; with equal anchors the element has a fixed size, with spread anchors
// it stretches along with the parent. The object's local scale (x, y) scales the element
// and everything under it about the pivot; rotation is not used.
class RectTransform : public Component {
 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};       // fraction of the own rectangle that anchoredPosition places
  Vector2 anchoredPosition{};      // pivot's offset from its reference point between the anchors
  Vector2 sizeDelta{100, 100};     // size minus the size of the anchor box

  // The object's rectangle transform, added when it has none.
  static RectTransform* Of(GameObject* go);

  // Fills the parent: anchors at its corners, no offset, no extra size.
  void Stretch();
  // Unscaled size in canvas units.
  Vector2 size() const;
  // In canvas units from the canvas's bottom-left corner, scales applied.
  Rect CanvasRect() const;
  // In screen pixels from the bottom-left corner of the screen.
  Rect ScreenRect() const;

 private:
  // Where the element sits: `layout` in its parent's unscaled space, and the map
  // canvasPoint = offset + scale * point from that space to the canvas.
  struct Placement {
    Rect layout;
    Vector2 scale{1, 1};
    Vector2 offset{};
  };
  Placement Place() const;
  // The placement of this element's children space: its own rect, its scale folded into the map.
  Placement ChildSpace() const;
};

}  // namespace engine
