/*
 * Tests an outline for convexity and cuts it into triangles by clipping ears. Both rest on the
 * sign of Cross, which is positive for a left turn. Triangulate works on its own copy, turned
 * counter-clockwise first so that one sign test serves both windings.
 */
#include "engine/physics/triangulate.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
float Cross(Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Shoelace sum: positive for counter-clockwise, negative for clockwise.
float SignedArea(const std::vector<Vector2>& p) {
  float a = 0;
  for (std::size_t i = 0, n = p.size(); i < n; ++i) a += p[i].x * p[(i + 1) % n].y - p[(i + 1) % n].x * p[i].y;
  return a * 0.5f;
}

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
    // A straight corner has no turn and so no say in the direction.
    if (c == 0) continue;
    int s = c > 0 ? 1 : -1;
    if (sign != 0 && s != sign) return false;
    sign = s;
  }
  // Still zero when the points lie on one line, which does not count as convex.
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
      // A right turn is a reflex corner here, so its triangle is no ear.
      if (turn < 0) continue;
      bool empty = true;
      // Points on the triangle's edge count as inside and block the ear.
      for (std::size_t j = 0; j < n && empty; ++j)
        if (j != i && j != (i + 1) % n && j != (i + n - 1) % n && InTriangle(p[j], a, b, c)) empty = false;
      if (!empty) continue;
      // A unit square gives two triangles: one clip leaves three corners, the next leaves two and
      // ends the loop.
      out.push_back({a, b, c});
      p.erase(p.begin() + static_cast<long>(i));
      clipped = true;
    }
    if (!clipped) break;
  }
  return out;
}

}  // namespace engine
