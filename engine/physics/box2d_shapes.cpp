#include "engine/physics/box2d_shapes.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

double Cross(b2Vec2 o, b2Vec2 a, b2Vec2 b) {
  return (static_cast<double>(a.x) - o.x) * (static_cast<double>(b.y) - o.y) -
         (static_cast<double>(a.y) - o.y) * (static_cast<double>(b.x) - o.x);
}

double Distance(b2Vec2 a, b2Vec2 b) { return std::hypot(static_cast<double>(a.x) - b.x, static_cast<double>(a.y) - b.y); }

// How far b lies off the line through a and c (a and c apart).
double OffLine(b2Vec2 a, b2Vec2 b, b2Vec2 c) { return std::abs(Cross(a, b, c)) / Distance(a, c); }

}  // namespace

std::vector<b2Vec2> Box2DHull(const std::vector<b2Vec2>& points) {
  if (points.size() < 3 || points.size() > b2_maxPolygonVertices) return {};
  std::vector<b2Vec2> kept;
  for (b2Vec2 p : points)
    if (std::none_of(kept.begin(), kept.end(), [p](b2Vec2 k) { return Distance(p, k) < b2_linearSlop; }))
      kept.push_back(p);
  if (kept.size() < 3) return {};
  // Monotone chain: lower hull, then upper, strictly convex (collinear points left out).
  std::sort(kept.begin(), kept.end(), [](b2Vec2 a, b2Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  std::vector<b2Vec2> hull(2 * kept.size());
  std::size_t k = 0;
  for (std::size_t i = 0; i < kept.size(); ++i) {
    while (k >= 2 && Cross(hull[k - 2], hull[k - 1], kept[i]) <= 0) --k;
    hull[k++] = kept[i];
  }
  for (std::size_t i = kept.size() - 1, lower = k + 1; i-- > 0;) {
    while (k >= lower && Cross(hull[k - 2], hull[k - 1], kept[i]) <= 0) --k;
    hull[k++] = kept[i];
  }
  hull.resize(k - 1);
  // Nearly straight corners would leave Box2D's own hull step to float rounding.
  for (bool dropped = true; dropped && hull.size() >= 3;) {
    dropped = false;
    for (std::size_t i = 0; i < hull.size() && hull.size() >= 3; ++i) {
      const std::size_t n = hull.size();
      if (OffLine(hull[(i + n - 1) % n], hull[i], hull[(i + 1) % n]) < b2_linearSlop) {
        hull.erase(hull.begin() + static_cast<long>(i));
        dropped = true;
      }
    }
  }
  if (hull.size() < 3) return {};
  return hull;
}

std::vector<b2Vec2> Box2DLoop(const std::vector<b2Vec2>& points) {
  // A little more than the slop: Box2D compares in single precision.
  constexpr double kApart = b2_linearSlop * 1.01;
  std::vector<b2Vec2> loop;
  loop.reserve(points.size());
  for (b2Vec2 p : points)
    if (loop.empty() || Distance(loop.back(), p) > kApart) loop.push_back(p);
  while (loop.size() > 1 && Distance(loop.back(), loop.front()) <= kApart) loop.pop_back();
  if (loop.size() < 3) return {};
  return loop;
}

}  // namespace engine
