/*
 * Cuts an outline into triangles by repeatedly removing a convex corner whose triangle holds no
 * other corner. EarClipper works on a ring of indices, turned counter-clockwise first, so the
 * caller's points stay untouched and the output refers to them directly. When a whole round finds
 * no ear, one flat corner is dropped and the search goes on; with none to drop, the triangles
 * found so far are the result.
 */
#include "lighting/geometry/default_triangulator.h"

#include <algorithm>
#include <numeric>

#include "engine/core/debug.h"

namespace {

using engine::Vector2;

// Twice the signed area of abc, positive for a left turn: (0,0), (1,0), (0,1) gives 1. Widening to
// double before subtracting preserves small float differences.
double Cross(Vector2 a, Vector2 b, Vector2 c) {
  return (double(b.x) - a.x) * (double(c.y) - a.y) - (double(b.y) - a.y) * (double(c.x) - a.x);
}

double SignedArea(const std::vector<Vector2>& points) {
  double sum = 0;
  for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++)
    sum += double(points[j].x) * points[i].y - double(points[i].x) * points[j].y;
  return sum * 0.5;
}

// Whether p lies inside or on the counter-clockwise triangle abc.
bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
  return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

class EarClipper {
 public:
  EarClipper(const std::vector<Vector2>& points, std::vector<int>& out) : points_(points), out_(out) {
    ring_.resize(points.size());
    std::iota(ring_.begin(), ring_.end(), 0);
    if (SignedArea(points) < 0) std::reverse(ring_.begin(), ring_.end());
  }

  // Clips ears until two corners remain; false when the outline crosses itself.
  bool Run() {
    size_t misses = 0, i = 0;
    while (ring_.size() > 2) {
      i %= ring_.size();
      if (IsEar(i)) {
        out_.insert(out_.end(), {ring_[Prev(i)], ring_[i], ring_[Next(i)]});
        // The next corner moves into slot i, so i stays; after the last slot the modulo above
        // brings it back to 0.
        ring_.erase(ring_.begin() + static_cast<std::ptrdiff_t>(i));
        misses = 0;
      } else if (++misses > ring_.size()) {
        if (!DropDegenerateCorner()) return false;
        misses = 0;
      } else {
        ++i;
      }
    }
    return true;
  }

 private:
  size_t Prev(size_t i) const { return (i + ring_.size() - 1) % ring_.size(); }
  size_t Next(size_t i) const { return (i + 1) % ring_.size(); }
  Vector2 At(size_t i) const { return points_[static_cast<size_t>(ring_[i])]; }

  bool IsEar(size_t i) const {
    const Vector2 a = At(Prev(i)), b = At(i), c = At(Next(i));
    // Written as a negation so that a NaN coordinate fails as well.
    if (!(Cross(a, b, c) > 0)) return false;
    for (size_t k = 0; k < ring_.size(); ++k) {
      const Vector2 p = At(k);
      // Points at a corner's place (a touching outline) do not block the ear.
      if (p == a || p == b || p == c) continue;
      if (InTriangle(p, a, b, c)) return false;
    }
    return true;
  }

  // Removes one flat corner (collinear or repeated point), which adds no area.
  bool DropDegenerateCorner() {
    for (size_t i = 0; i < ring_.size(); ++i) {
      if (Cross(At(Prev(i)), At(i), At(Next(i))) == 0) {
        ring_.erase(ring_.begin() + static_cast<std::ptrdiff_t>(i));
        return true;
      }
    }
    return false;
  }

  // Both the points and the output are held by reference and must outlive the clipper.
  const std::vector<Vector2>& points_;
  std::vector<int>& out_;
  std::vector<int> ring_;
};

}  // namespace

std::vector<int> DefaultTriangulator::Triangulate(const std::vector<Vector2>& points) {
  std::vector<int> triangles;
  if (points.size() < 3) return triangles;
  // n corners give at most n - 2 triangles: 4 points reserve 6 indices.
  triangles.reserve((points.size() - 2) * 3);
  if (!EarClipper(points, triangles).Run())
    engine::Debug::LogWarning("Diziva2D: polygon outline crosses itself; part of it is left untriangulated");
  return triangles;
}
