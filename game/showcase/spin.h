#pragma once
#include "engine/core/component.h"

// Turns its object steadily about the depth axis (on scaled time).
class Spin : public engine::Behaviour {
 public:
  float degreesPerSecond = 10;

  void Update() override;
};
