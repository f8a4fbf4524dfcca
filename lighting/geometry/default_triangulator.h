#pragma once
#include <vector>

#include "engine/core/vector.h"

// Ear clipping over a simple outline (either winding). Returns index triples into points,
// each triangle counter-clockwise. Degenerate corners are skipped; an outline that crosses
// itself gets the triangles found before the crossing stopped the clipping.
class DefaultTriangulator {
 public:
  static std::vector<int> Triangulate(const std::vector<engine::Vector2>& points);
};
