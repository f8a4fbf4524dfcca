#pragma once
#include "engine/physics/collider2d.h"

namespace engine {

// A rectangle of `size` centred on the offset; `edgeRadius` rounds it outwards.
class BoxCollider2D : public Collider2D {
 public:
  Vector2 size() const { return size_; }
  void SetSize(Vector2 size);
  float edgeRadius() const { return edgeRadius_; }
  void SetEdgeRadius(float radius);
  void BuildShapes(std::vector<ColliderShape>& out) const override;

 private:
  Vector2 size_{1, 1};
  float edgeRadius_ = 0;
};

}  // namespace engine
