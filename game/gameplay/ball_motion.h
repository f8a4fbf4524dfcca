#pragma once
#include <optional>

#include "engine/core/vector.h"

// The ball's flight rules, apart from the physics body they are applied to.

// Serve velocity for a side drawn from {0, 1}: 0 serves to the left, 1 to the right.
engine::Vector2 ServeVelocity(int side, float speed);

// The velocity that keeps the ball at `speed` along its direction; a velocity of length
// 1e-5 or less counts as rest and stays (0, 0).
engine::Vector2 HoldSpeed(engine::Vector2 velocity, float speed);

// The z angle in degrees that turns the ball's picture along its travel; none while at rest,
// so a resting ball keeps its last rotation.
std::optional<float> FacingAngle(engine::Vector2 velocity);
