#pragma once
#include "engine/physics/collider2d.h"

namespace engine {

// An open chain of line segments through `points` (local space, moved by the offset).
class EdgeCollider2D : public Collider2D {
 public:
  const std::vector<Vector2>& points() const { return points_; }
  // Needs at least two points; fewer are refused with a warning.
  void SetPoints(const std::vector<Vector2>& points);
  float edgeRadius() const { return edgeRadius_; }
  void SetEdgeRadius(float radius);
  void BuildShapes(std::vector<ColliderShape>& out) const override;

 private:
  std::vector<Vector2> points_{{-0.5f, 0}, {0.5f, 0}};
  float edgeRadius_ = 0;
};

}  // namespace engine
