/*
 * Describes a capsule as up to three overlapping pieces, a circle at each end and a rectangle
 * between them, and rebuilds the fixtures when its size or direction is set.
 */
#include "engine/physics/capsule_collider2d.h"

#include <algorithm>
#include <cmath>

#include "engine/core/debug.h"

namespace engine {

void CapsuleCollider2D::SetSize(Vector2 size) {
  if (!std::isfinite(size.x) || !std::isfinite(size.y) || size.x < 0 || size.y < 0) {
    Debug::LogWarning("CapsuleCollider2D: ignored a size that is negative or not finite", this);
    return;
  }
  size_ = size;
  Rebuild();
}

void CapsuleCollider2D::SetDirection(CapsuleDirection2D direction) {
  direction_ = direction;
  Rebuild();
}

void CapsuleCollider2D::BuildShapes(std::vector<ColliderShape>& out) const {
  bool vertical = direction_ == CapsuleDirection2D::Vertical;
  float radius = (vertical ? size_.x : size_.y) * 0.5f;
  // A vertical 0.5 by 1 capsule has radius 0.25 and half = 0.5 - 0.25 = 0.25. At 2 by 1 the result
  // would be -0.5; clamped to 0, it leaves a single circle of radius 1.
  float half = std::max(0.0f, (vertical ? size_.y : size_.x) * 0.5f - radius);  // centre to cap centre
  Vector2 axis = vertical ? Vector2{0, 1} : Vector2{1, 0};
  Vector2 side = vertical ? Vector2{1, 0} : Vector2{0, 1};
  Vector2 o = offset();
  out.push_back({ColliderShape::Kind::Circle, {o + axis * half}, radius});
  if (half <= 0) return;
  out.push_back({ColliderShape::Kind::Circle, {o - axis * half}, radius});
  Vector2 a = axis * half, s = side * radius;
  out.push_back({ColliderShape::Kind::Polygon, {o - a - s, o - a + s, o + a + s, o + a - s}, 0});
}

}  // namespace engine
