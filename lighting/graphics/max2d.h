#pragma once
#include "lighting/geometry/vector2d.h"

// Vertex emitter for an open immediate-mode batch.
class Max2D {
 public:
  static void Vertex3(const Vector2D& p, float z);
};
