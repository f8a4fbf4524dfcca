#pragma once
#include <vector>

#include "lighting/geometry/vector2d.h"

// An edge from A to B. The ends are shared point handles: an edge never outlives its points.
class Pair2D {
 public:
  Vector2DPtr A, B;

  Pair2D(Vector2DPtr a, Vector2DPtr b) : A(std::move(a)), B(std::move(b)) {}
  Pair2D(engine::Vector2 a, engine::Vector2 b);

  static Pair2D Zero();
  // One edge per step of the walk; with connect the closing edge (last, first) comes first.
  static std::vector<Pair2D> GetList(const Vector2DList& list, bool connect = true);
};

using Pair2DList = std::vector<Pair2D>;
