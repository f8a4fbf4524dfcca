#pragma once
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/vector.h"
#include "engine/render/camera.h"

// Fits a camera and a background picture to the screen whenever the screen's size changes: the
// camera shows at least `keepInView` whole at any shape of screen, and the picture covers the
// camera's whole view at its own proportions (scaled alike on both axes, centred), so whatever
// the view shows beyond the court is background and nothing looks stretched.
class ScaleBackground : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> backgroundImg;  // carries the sprite renderer
  engine::Ref<engine::Camera> cam;                // orthographic
  // World size that must stay whole in view (the court with its walls); (0, 0) leaves the
  // camera's orthographic size as it is.
  engine::Vector2 keepInView{0, 0};
  float lastScreenWidth = 0;   // screen size in pixels at the last refit
  float lastScreenHeight = 0;

  void Update() override;
  // One frame's check for a screen of this size in pixels.
  void Refit(float screenWidth, float screenHeight);

 private:
  bool warned_ = false;
};
