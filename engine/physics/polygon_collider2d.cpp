#include "engine/physics/polygon_collider2d.h"

#include <box2d/b2_settings.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/triangulate.h"

namespace engine {

namespace {

// An outline enclosing no area to speak of next to its extent: a line, a point.
bool Flat(const std::vector<Vector2>& path) {
  if (path.size() < 3) return true;
  double twiceArea = 0, x0 = path[0].x, x1 = x0, y0 = path[0].y, y1 = y0;
  for (std::size_t i = 0, n = path.size(); i < n; ++i) {
    const Vector2 a = path[i], b = path[(i + 1) % n];
    twiceArea += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    x0 = std::min<double>(x0, a.x), x1 = std::max<double>(x1, a.x);
    y0 = std::min<double>(y0, a.y), y1 = std::max<double>(y1, a.y);
  }
  const double extent = std::max(x1 - x0, y1 - y0);
  return !(std::abs(twiceArea) > 1e-9 * extent * extent);
}

}  // namespace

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
    moved.reserve(path.size());
    for (Vector2 p : path) moved.push_back(p + o);
    // Nothing to fill: the piece goes on as it is, to be refused and reported when the physics
    // builds it.
    if (Flat(moved)) {
      out.push_back({ColliderShape::Kind::Polygon, std::move(moved), 0});
      continue;
    }
    if (moved.size() <= b2_maxPolygonVertices && IsConvex(moved)) {
      out.push_back({ColliderShape::Kind::Polygon, moved, 0});
      continue;
    }
    // An outline that crosses itself has no inside to fill; a long one would take long to
    // clip into triangles: both collide along their edges.
    const bool crosses = CrossesItself(moved);
    if (crosses || moved.size() > kMaxTriangulatedPoints) {
      out.push_back({ColliderShape::Kind::Loop, std::move(moved), 0, crosses});
      continue;
    }
    for (const auto& t : Triangulate(moved)) out.push_back({ColliderShape::Kind::Polygon, {t[0], t[1], t[2]}, 0});
  }
}

}  // namespace engine
