/*
 * Derives the position from the clock alone, so no error builds up between frames.
 */
#include "game/showcase/light_wander.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"

engine::Vector2 LightWander::PositionAt(float t) const {
  constexpr float kTwoPi = 6.2831853f;
  const float phase = period > 0 ? kTwoPi * t / period : 0;
  // Vertical motion runs at twice the rate: a quarter through the period, x is at its full radius
  // and y is back at the centre.
  return {centre.x + radius.x * std::sin(phase), centre.y + radius.y * std::sin(2 * phase)};
}

void LightWander::Update() {
  const engine::Vector2 p = PositionAt(engine::Time::time);
  const engine::Vector3 now = transform()->position();
  transform()->SetPosition({p.x, p.y, now.z});
}
