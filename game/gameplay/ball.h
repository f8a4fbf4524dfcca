#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/vector.h"

namespace engine {
class Rigidbody2D;
}

// The ball: served horizontally to a random side, held at a constant speed, its picture
// turned along its travel. Its object carries the tag "Ball".
class Ball : public engine::Behaviour {
 public:
  float speed = 0;                     // world units per second; the paddles read it too
  engine::Ref<engine::Rigidbody2D> rb;
  engine::Vector3 startPosition;       // where every serve starts

  // Puts the ball back at its starting place and serves it.
  void Reset();

  void Start() override;
  void Update() override;

 private:
  void Launch();
};
