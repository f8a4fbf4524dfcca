/*
 * Computes the rotation afresh from the elapsed time each frame, wrapped below a full turn: 400
 * becomes 40.
 */
#include "game/showcase/spin.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/quaternion.h"
#include "engine/core/time.h"

void Spin::Update() {
  const float angle = std::fmod(engine::Time::time * degreesPerSecond, 360.0f);
  transform()->SetLocalRotation(engine::Quaternion::Euler(0, 0, angle));
}
