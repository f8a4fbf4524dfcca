/*
 * Classifies closed outlines and cuts them into triangles, for physics shapes that must be convex.
 * The tests rest on the sign of a cross product, which tells the side of a line a point lies on.
 * Triangulate clips corners from a shrinking copy in float, while CrossesItself compares edges in
 * double. Outlines close by index wrap, so the first point is not repeated at the end.
 */
#include "engine/physics/triangulate.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Positive when o, a, b turn counter-clockwise: (0,0), (1,0), (0,1) gives 1. Its size is twice the
// triangle's area.
float Cross(Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

float SignedArea(const std::vector<Vector2>& p) {
  float a = 0;
  for (std::size_t i = 0, n = p.size(); i < n; ++i) a += p[i].x * p[(i + 1) % n].y - p[(i + 1) % n].x * p[i].y;
  return a * 0.5f;
}

// Needs a, b, c counter-clockwise; a point on an edge counts as inside.
bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
  return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}
}  // namespace

bool IsConvex(const std::vector<Vector2>& outline) {
  std::size_t n = outline.size();
  if (n < 3) return false;
  int sign = 0;
  for (std::size_t i = 0; i < n; ++i) {
    float c = Cross(outline[i], outline[(i + 1) % n], outline[(i + 2) % n]);
    // A straight run has no turn and must not count as a change of direction.
    if (c == 0) continue;
    int s = c > 0 ? 1 : -1;
    if (sign != 0 && s != sign) return false;
    sign = s;
  }
  // Still zero when every corner is flat, so a line is not convex.
  return sign != 0;
}

std::vector<std::array<Vector2, 3>> Triangulate(const std::vector<Vector2>& outline) {
  std::vector<std::array<Vector2, 3>> out;
  if (outline.size() < 3) return out;
  std::vector<Vector2> p = outline;
  if (SignedArea(p) < 0) std::reverse(p.begin(), p.end());  // counter-clockwise from here on
  // Each pass clips one ear or drops one flat corner; a pass that does neither ends the work.
  while (p.size() >= 3) {
    std::size_t n = p.size();
    bool clipped = false;
    for (std::size_t i = 0; i < n && !clipped; ++i) {
      Vector2 a = p[(i + n - 1) % n], b = p[i], c = p[(i + 1) % n];
      float turn = Cross(a, b, c);
      if (std::abs(turn) <= 1e-12f) {
        p.erase(p.begin() + static_cast<long>(i));
        clipped = true;
        break;
      }
      // An inward corner is no ear, as its triangle lies outside the outline.
      if (turn < 0) continue;
      // A corner inside or on the edge of the ear would be cut through by the new edge from a to
      // c.
      bool empty = true;
      for (std::size_t j = 0; j < n && empty; ++j)
        if (j != i && j != (i + 1) % n && j != (i + n - 1) % n && InTriangle(p[j], a, b, c)) empty = false;
      if (!empty) continue;
      out.push_back({a, b, c});
      p.erase(p.begin() + static_cast<long>(i));
      // Ends the pass, since n and the indices no longer fit the shortened outline. A square takes
      // one ear, then the remaining triangle, leaving two points.
      clipped = true;
    }
    if (!clipped) break;
  }
  return out;
}

namespace {

double Orient(Vector2 o, Vector2 a, Vector2 b) {
  return (static_cast<double>(a.x) - o.x) * (static_cast<double>(b.y) - o.y) -
         (static_cast<double>(a.y) - o.y) * (static_cast<double>(b.x) - o.x);
}

// Only a bounds check, so p must already be known to lie on the line through a and b.
bool OnSegment(Vector2 p, Vector2 a, Vector2 b) {
  return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
         p.y <= std::max(a.y, b.y);
}

bool Meet(Vector2 a, Vector2 b, Vector2 c, Vector2 d) {
  const double d1 = Orient(c, d, a), d2 = Orient(c, d, b), d3 = Orient(a, b, c), d4 = Orient(a, b, d);
  // A proper crossing: each segment has its ends strictly on opposite sides of the other. What
  // follows catches touching and overlapping ones.
  if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) return true;
  return (d1 == 0 && OnSegment(a, c, d)) || (d2 == 0 && OnSegment(b, c, d)) || (d3 == 0 && OnSegment(c, a, b)) ||
         (d4 == 0 && OnSegment(d, a, b));
}

}  // namespace

bool CrossesItself(const std::vector<Vector2>& outline) {
  const std::size_t n = outline.size();
  // In a triangle all edges are neighbours.
  if (n < 4) return false;
  auto end = [&](std::size_t i) { return outline[(i + 1) % n]; };
  std::vector<std::size_t> order(n);
  for (std::size_t i = 0; i < n; ++i) order[i] = i;
  auto left = [&](std::size_t i) { return std::min(outline[i].x, end(i).x); };
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return left(a) < left(b); });
  for (std::size_t k = 0; k < n; ++k) {
    const std::size_t i = order[k];
    const float right = std::max(outline[i].x, end(i).x);
    // Edges are sorted by left end, so once one starts beyond this edge's right end, all later
    // ones do too. Equality is kept because edges may touch there.
    for (std::size_t m = k + 1; m < n && left(order[m]) <= right; ++m) {
      const std::size_t j = order[m];
      if ((i + 1) % n == j || (j + 1) % n == i) continue;  // neighbours share a corner
      if (Meet(outline[i], end(i), outline[j], end(j))) return true;
    }
  }
  return false;
}

}  // namespace engine
