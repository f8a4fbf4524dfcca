#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/rect.h"

namespace engine {
class Camera;
}

// The showcase's camera and keys: the map's bounds stay wholly in view whatever the screen's
// shape (refitted when the screen's size changes), and Escape goes back to the menu. (The
// lighting manager's own keys show or hide its debug overlay.)
class ShowcaseView : public engine::Behaviour {
 public:
  engine::Ref<engine::Camera> cam;
  float margin = 0.25f;  // world units around the bounds

  // Frames these bounds (world units) from now on.
  void Frame(const engine::Rect& bounds);
  // The orthographic size that shows bounds (plus the margin) whole at this aspect.
  static float FitSize(const engine::Rect& bounds, float aspect, float margin);

  void Update() override;

 private:
  void Refit();
  engine::Rect bounds_;
  int fittedWidth_ = 0, fittedHeight_ = 0;
};
