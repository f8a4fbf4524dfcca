#include "game/showcase/sun_through_window.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "lighting/settings/lighting2d.h"

engine::Vector2 SunThroughWindow::SunPosition(float sunDirectionDegrees) const {
  constexpr float kDegrees = 0.017453292f;
  engine::Vector2 d{std::cos(sunDirectionDegrees * kDegrees), std::sin(sunDirectionDegrees * kDegrees)};
  // Shadows must fall into the map, at least a little: else the sun comes straight in.
  if (d.x * inward.x + d.y * inward.y < 0.25f) d = inward;
  return {window.x - d.x * distance, window.y - d.y * distance};
}

void SunThroughWindow::Update() {
  const float direction = Lighting2D::dayLightingSettings.sunDirection;
  if (direction == placedFor_) return;
  placedFor_ = direction;
  const engine::Vector2 at = SunPosition(direction);
  transform()->SetLocalPosition({at.x, at.y, 0});
}
