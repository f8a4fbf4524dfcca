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
// Whether two edges of a closed outline that are not neighbours meet (cross, touch or overlap).
// Edges are swept in order of their left end, so an outline of n points costs about n log n
// unless many long edges overlap in x.
bool CrossesItself(const std::vector<Vector2>& outline);

}  // namespace engine
