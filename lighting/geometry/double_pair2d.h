#pragma once
#include <vector>

#include "lighting/geometry/vector2d.h"

// Two consecutive edges A-B and B-C meeting at the corner B.
class DoublePair2D {
 public:
  Vector2DPtr A, B, C;

  DoublePair2D(Vector2DPtr a, Vector2DPtr b, Vector2DPtr c)
      : A(std::move(a)), B(std::move(b)), C(std::move(c)) {}

  // For each point the triple (previous, this, next); with connect the walk wraps around,
  // without it only points that have both neighbours give a triple.
  static std::vector<DoublePair2D> GetList(const Vector2DList& list, bool connect = true);
};

using DoublePair2DList = std::vector<DoublePair2D>;
