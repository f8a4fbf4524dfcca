#pragma once
#include "engine/core/component.h"
#include "engine/core/vector.h"

// Keeps the light on its object standing outside a window where the day's sun is: against the
// lighting settings' sun direction (the way day shadows fall), so that the beam through the
// window and the day shadows agree, also while the profile is tuned live. A sun direction that
// would put it inside the map (or along the wall) is replaced by the window's own inward one.
class SunThroughWindow : public engine::Behaviour {
 public:
  engine::Vector2 window;   // where the light comes in
  engine::Vector2 inward;   // unit direction into the map
  float distance = 3;       // from the window to the sun

  // Where the sun stands for a sun direction in degrees.
  engine::Vector2 SunPosition(float sunDirectionDegrees) const;
  void Update() override;

 private:
  float placedFor_ = 1e9f;  // the sun direction of the last placing
};
