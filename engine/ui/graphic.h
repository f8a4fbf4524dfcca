#pragma once
#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/rect.h"

namespace engine {

class Canvas;
class RectTransform;

// Base of what a canvas draws (images, texts). It fills its rectangle transform.
// The colour drawn is color times the tint its control sets for its state times the alpha
// of the canvas groups above it.
class Graphic : public Behaviour {
 public:
  Color color = Color::white();
  bool raycastTarget = true;  // whether the pointer can hit it

  RectTransform* rectTransform();
  // The root canvas this graphic is drawn on, or none.
  Canvas* canvas() const;

  // Set by a selectable using this graphic to show its state (instant, no fade).
  void CrossFadeColor(Color tint) { tint_ = tint; }
  Color tint() const { return tint_; }
  // The colour to draw with now.
  Color FinalColor() const;

  // Draws it into the screen image (GL in screen pixels); the canvas pass calls it.
  virtual void Draw() = 0;

  void Awake() override;

 private:
  Color tint_ = Color::white();
};

}  // namespace engine
