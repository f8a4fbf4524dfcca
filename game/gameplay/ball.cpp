/*
 * Serves the ball from its starting place and rewrites its velocity every frame, so a bounce
 * changes its direction but not its speed.
 */
#include "game/gameplay/ball.h"

#include "engine/core/quaternion.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody2d.h"
#include "game/gameplay/ball_motion.h"

void Ball::Start() {
  startPosition = transform()->position();
  Launch();
}

void Ball::Launch() {
  // The integer range leaves out its upper end, so the side is 0 or 1.
  if (rb) rb->SetVelocity(ServeVelocity(engine::Random::Range(0, 2), speed));
}

void Ball::Update() {
  if (!rb) return;
  rb->SetVelocity(HoldSpeed(rb->velocity(), speed));
  if (auto angle = FacingAngle(rb->velocity()))
    transform()->SetRotation(engine::Quaternion::AngleAxis(*angle, {0, 0, 1}));
}

void Ball::Reset() {
  if (rb) rb->SetVelocity({0, 0});
  transform()->SetPosition(startPosition);
  Launch();
}
