#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Camera;
class CircleCollider2D;
class Rigidbody2D;
}  // namespace engine

// A round kinematic body that follows the mouse pointer while the left button is held and
// pushes the physics bodies it meets; released, it takes no part. It moves by velocity, so
// that what it hits is shoved along rather than teleported through.
class PointerPusher : public engine::Behaviour {
 public:
  engine::Ref<engine::Camera> cam;
  float radius = 0.35f;
  float maxSpeed = 30;  // units per second

  void Awake() override;
  void FixedUpdate() override;

 private:
  engine::Ref<engine::Rigidbody2D> body_;
  engine::Ref<engine::CircleCollider2D> circle_;
};
