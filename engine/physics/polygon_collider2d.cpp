/*
 * Stores outlines and turns each one into convex pieces for Box2D. An outline that fits a single
 * polygon goes out whole, others go out as triangles; the setters rebuild the shapes afterwards.
 */
#include "engine/physics/polygon_collider2d.h"

#include <box2d/b2_settings.h>

#include <algorithm>

#include "engine/physics/triangulate.h"

namespace engine {

void PolygonCollider2D::SetPathCount(int count) {
  // A negative count clears the paths.
  paths_.resize(static_cast<std::size_t>(std::max(0, count)));
  Rebuild();
}

std::vector<Vector2> PolygonCollider2D::GetPath(int i) const {
  if (i < 0 || i >= pathCount()) return {};
  return paths_[static_cast<std::size_t>(i)];
}

void PolygonCollider2D::SetPath(int i, const std::vector<Vector2>& points) {
  if (i < 0) return;
  if (i >= pathCount()) paths_.resize(static_cast<std::size_t>(i) + 1);
  paths_[static_cast<std::size_t>(i)] = points;
  Rebuild();
}

void PolygonCollider2D::BuildShapes(std::vector<ColliderShape>& out) const {
  Vector2 o = offset();
  for (const auto& path : paths_) {
    std::vector<Vector2> moved;
    for (Vector2 p : path) moved.push_back(p + o);
    // Box2D polygons must be convex and hold at most b2_maxPolygonVertices points: a four-point
    // square stays whole, an L-shape is triangulated.
    if (moved.size() <= b2_maxPolygonVertices && IsConvex(moved)) {
      out.push_back({ColliderShape::Kind::Polygon, moved, 0});
      continue;
    }
    for (const auto& t : Triangulate(moved)) out.push_back({ColliderShape::Kind::Polygon, {t[0], t[1], t[2]}, 0});
  }
}

}  // namespace engine
