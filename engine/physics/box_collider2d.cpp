/*
 * Describes a box collider as one four-cornered polygon; a setter that accepts its value rebuilds
 * the fixtures, and a refused value changes nothing.
 */
#include "engine/physics/box_collider2d.h"

#include <cmath>

#include "engine/core/debug.h"

namespace engine {

void BoxCollider2D::SetSize(Vector2 size) {
  if (!std::isfinite(size.x) || !std::isfinite(size.y) || size.x < 0 || size.y < 0) {
    Debug::LogWarning("BoxCollider2D: ignored a size that is negative or not finite", this);
    return;
  }
  size_ = size;
  Rebuild();
}

void BoxCollider2D::SetEdgeRadius(float radius) {
  if (!std::isfinite(radius) || radius < 0) return;
  edgeRadius_ = radius;
  Rebuild();
}

void BoxCollider2D::BuildShapes(std::vector<ColliderShape>& out) const {
  // Size (2, 1) at offset (3, 0) gives corners from (2, -0.5) to (4, 0.5), listed
  // counter-clockwise from the lower left.
  Vector2 h = size_ * 0.5f, o = offset();
  out.push_back({ColliderShape::Kind::Polygon,
                 {{o.x - h.x, o.y - h.y}, {o.x + h.x, o.y - h.y}, {o.x + h.x, o.y + h.y}, {o.x - h.x, o.y + h.y}},
                 edgeRadius_});
}

}  // namespace engine
