#pragma once
#include <array>
#include <vector>

#include "engine/core/vector.h"

namespace engine {

// Whether a closed outline is convex (either winding; collinear points allowed).
bool IsConvex(const std::vector<Vector2>& outline);
// Splits a simple closed outline (either winding) into triangles by ear clipping.
// Degenerate corners are dropped; a self-crossing outline yields what can be clipped.
std::vector<std::array<Vector2, 3>> Triangulate(const std::vector<Vector2>& outline);

}  // namespace engine
