/*
 * Works out the ball's velocity and picture angle from the values passed in, keeping no state.
 */
#include "game/gameplay/ball_motion.h"

#include <cmath>

#include "engine/core/mathf.h"

engine::Vector2 ServeVelocity(int side, float speed) { return {side == 0 ? -speed : speed, 0}; }

engine::Vector2 HoldSpeed(engine::Vector2 velocity, float speed) {
  if (velocity.magnitude() > 1e-5f) return velocity / velocity.magnitude() * speed;
  return {};
}

std::optional<float> FacingAngle(engine::Vector2 velocity) {
  // Compares squared lengths: about 1e-10 here matches a length of 1e-5.
  if (velocity.sqrMagnitude() < 9.99999944e-11f) return std::nullopt;
  return std::atan2(velocity.y, velocity.x) * engine::Mathf::Rad2Deg;
}
