/*
 * Describes a circle collider as one circle piece; an accepted radius rebuilds the fixtures, while
 * a negative or non-finite one leaves the old radius in place.
 */
#include "engine/physics/circle_collider2d.h"

#include <cmath>

#include "engine/core/debug.h"

namespace engine {

void CircleCollider2D::SetRadius(float radius) {
  if (!std::isfinite(radius) || radius < 0) {
    Debug::LogWarning("CircleCollider2D: ignored a radius that is negative or not finite", this);
    return;
  }
  radius_ = radius;
  Rebuild();
}

void CircleCollider2D::BuildShapes(std::vector<ColliderShape>& out) const {
  out.push_back({ColliderShape::Kind::Circle, {offset()}, radius_});
}

}  // namespace engine
