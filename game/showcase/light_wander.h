#pragma once
#include "engine/core/component.h"
#include "engine/core/vector.h"

// Moves its object along a slow figure of eight about a centre (on scaled time), so that a
// light carried by it sweeps the shadows across the room and stops when the game is paused.
class LightWander : public engine::Behaviour {
 public:
  engine::Vector2 centre;
  engine::Vector2 radius{3, 2};
  float period = 16;  // seconds for the whole figure

  // Where the figure passes at time t (seconds).
  engine::Vector2 PositionAt(float t) const;
  void Update() override;
};
