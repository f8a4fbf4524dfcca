/*
 * Turns a chain of points into one segment per neighbouring pair, and rebuilds the collider after
 * each accepted setting.
 */
#include "engine/physics/edge_collider2d.h"

#include <cmath>

#include "engine/core/debug.h"

namespace engine {

void EdgeCollider2D::SetPoints(const std::vector<Vector2>& points) {
  if (points.size() < 2) {
    Debug::LogWarning("EdgeCollider2D: an edge needs at least two points", this);
    return;
  }
  points_ = points;
  Rebuild();
}

void EdgeCollider2D::SetEdgeRadius(float radius) {
  if (!std::isfinite(radius) || radius < 0) return;
  edgeRadius_ = radius;
  Rebuild();
}

void EdgeCollider2D::BuildShapes(std::vector<ColliderShape>& out) const {
  Vector2 o = offset();
  // Comparing i + 1 avoids unsigned wraparound at size zero; three points give two segments.
  for (std::size_t i = 0; i + 1 < points_.size(); ++i)
    out.push_back({ColliderShape::Kind::Segment, {points_[i] + o, points_[i + 1] + o}, edgeRadius_});
}

}  // namespace engine
