#pragma once
#include "engine/physics/collider2d.h"

namespace engine {

// A circle of `radius` centred on the offset.
class CircleCollider2D : public Collider2D {
 public:
  float radius() const { return radius_; }
  void SetRadius(float radius);
  void BuildShapes(std::vector<ColliderShape>& out) const override;

 private:
  float radius_ = 0.5f;
};

}  // namespace engine
