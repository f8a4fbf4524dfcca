#pragma once
#include <vector>

#include "engine/core/vector.h"

namespace engine {

// The outline of the union of closed polygons that may share edges (or parts of edges) but do
// not overlap, such as the shapes of neighbouring tiles: edges shared by two polygons vanish
// and straight runs become one edge. Points are snapped to multiples of `quantum` first, so
// shapes that meet within it join. Either winding is accepted; the result winds
// counter-clockwise around solid regions and clockwise around holes. Regions touching at a
// corner stay separate loops.
std::vector<std::vector<Vector2>> MergeOutlines(const std::vector<std::vector<Vector2>>& polygons, float quantum);

}  // namespace engine
