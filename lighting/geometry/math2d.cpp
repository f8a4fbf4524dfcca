/*
 * Answers questions about points, segments and outlines, and builds convex hulls. The polygon
 * tests build on each other: PolyInPoly combines the winding test of PointInPoly with
 * PolyIntersectPoly, which goes through LineIntersectPoly down to one segment intersection
 * routine. Outline walks begin with the last point as the previous one, so the closing edge needs
 * no special case. PointInPoly writes to a shared scratch edge and the hull walk to a shared
 * generator, so neither may run on two threads at once.
 */
#include "lighting/geometry/math2d.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "engine/core/mathf.h"

Pair2D Math2D::pointInPoly_Pair2D = Pair2D::Zero();

engine::Vector3 Math2D::GetPitchYawRollRad(const engine::Quaternion& q) {
  const float pitch = std::atan2(2 * q.w * q.x - 2 * q.y * q.z, 1 - 2 * q.x * q.x - 2 * q.z * q.z);
  const float yaw = std::atan2(2 * q.w * q.y - 2 * q.x * q.z, 1 - 2 * q.y * q.y - 2 * q.z * q.z);
  // Rounding can push the sum just past 1, where asin would return NaN.
  const float roll = std::asin(std::clamp(2 * q.x * q.y + 2 * q.w * q.z, -1.0f, 1.0f));
  return {pitch, yaw, roll};
}

engine::Vector3 Math2D::GetPitchYawRollDeg(const engine::Quaternion& rotation) {
  return GetPitchYawRollRad(rotation) * engine::Mathf::Rad2Deg;
}

namespace {

// Quadrants around p, numbered counter-clockwise from the lower left.
int Quadrant(const Vector2D& v, const Vector2D& p) {
  // A point level with p counts as upper and one straight above or below it as right, so each
  // position has exactly one quadrant.
  if (v.x < p.x) return v.y < p.y ? 1 : 4;
  return v.y < p.y ? 2 : 3;
}

// Quadrants passed from a to b, negative for counter-clockwise: 1 to 2 gives -1, while 4 to 1
// gives a difference of 3 that is corrected to -1.
int WindingStep(const Vector2D& a, const Vector2D& b, const Vector2D& p) {
  const int d = Quadrant(a, p) - Quadrant(b, p);
  switch (d) {
    case -3: return 1;
    case 3: return -1;
    case -2:
    case 2: {
      // Diagonal pass: which side of the point the edge crosses its row decides the turn.
      const double crossX = b.x - (b.y - p.y) * (a.x - b.x) / (a.y - b.y);
      // With p (0,0), a (-1,-2) and b (3,1) the row is crossed at x = 1.67, right of p, so the
      // step stays 1 - 3 = -2. The divisor cannot be zero, because diagonal quadrants lie on
      // different sides of the row.
      return crossX >= p.x ? d : -d;
    }
    default: return d;
  }
}

}  // namespace

bool Math2D::PointInPoly(const Vector2D& point, const Polygon2D& poly) {
  const Vector2DList& points = poly.pointsList;
  if (points.size() < 3) return false;
  Pair2D& edge = pointInPoly_Pair2D;
  edge.B->Set(*points.back());
  int winding = 0;
  for (const auto& p : points) {
    edge.A->Set(*edge.B);
    edge.B->Set(*p);
    winding += WindingStep(*edge.A, *edge.B, point);
  }
  // One full turn sums to 4 or -4 depending on its direction, so either winding of the outline
  // works.
  return std::abs(winding) == 4;
}

std::optional<Vector2D> Math2D::GetPointLineIntersectLine(const Pair2D& lineA, const Pair2D& lineB) {
  return GetPointLineIntersectLine(*lineA.A, *lineA.B, *lineB.A, *lineB.B);
}

std::optional<Vector2D> Math2D::GetPointLineIntersectLine(const Vector2D& a1, const Vector2D& a2,
                                                          const Vector2D& b1, const Vector2D& b2) {
  const Vector2D dA = a2 - a1, dB = b2 - b1;
  const double den = dB.y * dA.x - dB.x * dA.y;
  if (!(std::fabs(den) >= 0.0001)) return std::nullopt;  // parallel (or not a number)
  const double ub = (dA.x * (a1.y - b1.y) - dA.y * (a1.x - b1.x)) / den;
  const double ua = (dB.x * (a1.y - b1.y) - dB.y * (a1.x - b1.x)) / den;
  // Touching ends count. For (0,0)-(4,0) and (1,-1)-(1,3), den is 16 and both ua and ub are 0.25,
  // which gives the point (1,0).
  if (!(ua >= 0 && ua <= 1 && ub >= 0 && ub <= 1)) return std::nullopt;
  return Vector2D(a1.x + ua * dA.x, a1.y + ua * dA.y);
}

bool Math2D::LineIntersectLine(const Pair2D& lineA, const Pair2D& lineB) {
  return GetPointLineIntersectLine(lineA, lineB).has_value();
}

bool Math2D::LineIntersectPoly(const Vector2D& a, const Vector2D& b, const Polygon2D& poly) {
  const Vector2DList& points = poly.pointsList;
  if (points.empty()) return false;
  const Vector2D* prev = points.back().get();
  for (const auto& p : points) {
    if (GetPointLineIntersectLine(a, b, *prev, *p)) return true;
    prev = p.get();
  }
  return false;
}

bool Math2D::PolyIntersectPoly(const Polygon2D& a, const Polygon2D& b) {
  const Vector2DList& points = a.pointsList;
  if (points.empty()) return false;
  const Vector2D* prev = points.back().get();
  for (const auto& p : points) {
    if (LineIntersectPoly(*prev, *p, b)) return true;
    prev = p.get();
  }
  return false;
}

bool Math2D::PolyInPoly(const Polygon2D& a, const Polygon2D& b) {
  for (const auto& p : b.pointsList)
    if (!PointInPoly(*p, a)) return false;
  // In a concave outline an edge can leave through a notch although both its ends are inside, so
  // the edges are tested too.
  return !PolyIntersectPoly(a, b);
}

namespace {

// Index of the point with the smallest x; nearly equal x prefers the smaller y.
size_t LeftmostIndex(const Vector2DList& points) {
  size_t best = 0;
  for (size_t i = 1; i < points.size(); ++i) {
    const Vector2D& p = *points[i];
    const Vector2D& b = *points[best];
    if (std::fabs(p.x - b.x) < 1e-5 ? p.y < b.y : p.x < b.x) best = i;
  }
  return best;
}

double SquaredDistance(const Vector2D& a, const Vector2D& b) {
  const double dx = a.x - b.x, dy = a.y - b.y;
  return dx * dx + dy * dy;
}

// Matches the handle, not the coordinates; the point must be in the list, since erasing at the end
// is undefined.
void Remove(Vector2DList& list, const Vector2DPtr& point) {
  list.erase(std::find(list.begin(), list.end(), point));
}

// One wrapping step: the input points that come next on the hull after current, nearest first.
Vector2DList NextHullPoints(const Vector2D& current, const Vector2DList& input) {
  // The walk's own generator: building a hull never moves the game's seeded sequence.
  static std::minstd_rand random(1);
  Vector2DPtr candidate = input[random() % input.size()];
  Vector2DList collinear;
  for (const auto& p : input) {
    if (p == candidate) continue;
    // Negative when p lies to the right of the line from current to candidate. Moving to the
    // rightmost point leaves the others on the left, which makes the hull counter-clockwise.
    const float r = static_cast<float>((current.x - p->x) * (candidate->y - p->y) -
                                       (current.y - p->y) * (candidate->x - p->x));
    if (std::fabs(r) < 1e-5f) {
      collinear.push_back(p);
    } else if (r < 0) {
      candidate = p;
      // The collected points were in line with the old candidate, not the new one.
      collinear.clear();
    }
  }
  collinear.push_back(candidate);
  std::stable_sort(collinear.begin(), collinear.end(), [&](const Vector2DPtr& a, const Vector2DPtr& b) {
    return SquaredDistance(*a, current) < SquaredDistance(*b, current);
  });
  return collinear;
}

}  // namespace

Vector2DList Math2D::GetConvexHull(Vector2DList& points) {
  if (points.size() < 3) return {};
  if (points.size() == 3) return std::move(points);
  const size_t startIndex = LeftmostIndex(points);
  const Vector2DPtr start = points[startIndex];
  points.erase(points.begin() + static_cast<std::ptrdiff_t>(startIndex));
  Vector2DList hull{start};
  Vector2DPtr current = start;
  bool startReturned = false;
  // Every step removes at least one input point, so the walk ends even on degenerate input.
  while (!points.empty()) {
    for (const auto& p : NextHullPoints(*current, points)) {
      hull.push_back(p);
      Remove(points, p);
    }
    current = hull.back();
    if (current == start) {
      hull.pop_back();
      break;
    }
    if (!startReturned) {
      // The start rejoins the input only after the first step: the walk needs it to close, but
      // must not meet it while still standing on it.
      points.push_back(start);
      startReturned = true;
    }
  }
  return hull;
}
