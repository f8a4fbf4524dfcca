/*
 * Turns a held mouse button into the motion of a kinematic circle. Whether the collider is enabled
 * doubles as the record of an ongoing press: the first physics step of a press places the body,
 * and later steps steer it by velocity.
 */
#include "game/showcase/pointer_pusher.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/camera.h"

void PointerPusher::Awake() {
  auto* body = gameObject()->AddComponent<engine::Rigidbody2D>();
  body->SetBodyType(engine::RigidbodyType2D::Kinematic);
  body->SetCollisionDetectionMode(engine::CollisionDetectionMode2D::Continuous);
  body_ = body;
  auto* circle = gameObject()->AddComponent<engine::CircleCollider2D>();
  circle->SetRadius(radius);
  circle->SetEnabled(false);
  circle_ = circle;
}

void PointerPusher::FixedUpdate() {
  if (!body_ || !circle_ || !cam) return;
  if (!engine::Input::GetMouseButton(0)) {
    circle_->SetEnabled(false);
    // A kinematic body keeps its velocity, so without this it would drift on after release.
    body_->SetVelocity({0, 0});
    return;
  }
  const engine::Vector3 mouse = engine::Input::mousePosition();
  const engine::Vector3 target = cam->ScreenToWorldPoint({mouse.x, mouse.y, 0});
  if (!circle_->enabled()) {
    // Pressed: the pusher appears under the pointer and pushes from there on.
    transform()->SetPosition({target.x, target.y, 0});
    body_->PushTransform();
    circle_->SetEnabled(true);
    return;
  }
  const engine::Vector2 at = body_->position();
  // The velocity that reaches the pointer in one step: 0.1 units away with a step of 0.02 s gives
  // 5 units per second.
  engine::Vector2 v{(target.x - at.x) / engine::Time::fixedDeltaTime, (target.y - at.y) / engine::Time::fixedDeltaTime};
  const float speed = std::sqrt(v.x * v.x + v.y * v.y);
  // Scaling both parts keeps the direction; a body that falls behind catches up over later steps.
  if (speed > maxSpeed) v = {v.x * maxSpeed / speed, v.y * maxSpeed / speed};
  body_->SetVelocity(v);
}
