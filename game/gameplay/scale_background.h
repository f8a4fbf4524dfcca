#pragma once
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"

// Stretches a background picture over the whole view of a camera, on each axis separately,
// and refits the camera and the picture whenever the screen width changes.
class ScaleBackground : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> backgroundImg;  // carries the sprite renderer
  engine::Ref<engine::Camera> cam;                // orthographic
  float lastScreenWidth = 0;                      // screen width in pixels at the last refit

  void Update() override;
  // One frame's check for a screen of this size in pixels.
  void Refit(float screenWidth, float screenHeight);

 private:
  bool warned_ = false;
};
