/*
 * Checks the free-standing maths: angles read back from a rotation, where two segments cross, and
 * the convex hull of a set of points. The rotation and crossing tests run through tables of cases
 * with known answers. The hull tests seed the engine's random generator first, so that a failing
 * run can be repeated. They check properties of the hull, such as its turns and the points it
 * holds, more than exact lists, and also feed it input that has no proper hull.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/quaternion.h"
#include "engine/core/random.h"
#include "lighting/geometry/math2d.h"
#include "polygon_builders.h"

namespace {

TEST(Math2DTest, PitchYawRollOfRotations) {
  struct Case { engine::Vector3 euler; engine::Vector3 expected; };
  // q is 45 degrees in radians, so 30 degrees is q × 2 / 3 and 60 degrees is q × 4 / 3. Every case
  // turns about a single axis, so the other two angles must stay at zero.
  const float q = std::numbers::pi_v<float> / 4;
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 0}},     {{0, 0, 45}, {0, 0, q}},  {{0, 0, -90}, {0, 0, -2 * q}},
      {{0, 0, 90}, {0, 0, 2 * q}}, {{30, 0, 0}, {q * 2 / 3, 0, 0}}, {{0, 60, 0}, {0, q * 4 / 3, 0}},
  };
  for (const Case& c : cases) {
    const engine::Vector3 r = Math2D::GetPitchYawRollRad(engine::Quaternion::Euler(c.euler));
    EXPECT_NEAR(r.x, c.expected.x, 1e-3) << c.euler.x << " " << c.euler.y << " " << c.euler.z;
    EXPECT_NEAR(r.y, c.expected.y, 1e-3) << c.euler.x << " " << c.euler.y << " " << c.euler.z;
    EXPECT_NEAR(r.z, c.expected.z, 1e-3) << c.euler.x << " " << c.euler.y << " " << c.euler.z;
  }
  EXPECT_NEAR(Math2D::GetPitchYawRollDeg(engine::Quaternion::Euler(0, 0, 30)).z, 30, 1e-3);
  // A slightly denormalised rotation must not give NaN.
  EXPECT_FALSE(std::isnan(Math2D::GetPitchYawRollRad({0, 0, 0.7072f, 0.7072f}).z));
}

TEST(Math2DTest, SegmentIntersection) {
  struct Case { Vector2D a1, a2, b1, b2; bool hits; Vector2D at; };
  const Case cases[] = {
      {{0, 0}, {2, 2}, {0, 2}, {2, 0}, true, {1, 1}},
      {{0, 0}, {1, 0}, {1, 0}, {1, 1}, true, {1, 0}},    // touching ends count
      {{0, 0}, {1, 0}, {2, -1}, {2, 1}, false, {}},      // the lines meet beyond the segment
      {{0, 0}, {1, 0}, {0, 1}, {1, 1}, false, {}},       // parallel
      {{0, 0}, {1, 0}, {0.5, 0}, {3, 0}, false, {}},     // overlapping counts as parallel
      {{0, 0}, {NAN, 0}, {0, 1}, {1, -1}, false, {}},    // not a number
  };
  for (const Case& c : cases) {
    // A miss comes back as an empty optional. Parallel segments need a case of their own, since
    // their crossing has a zero divisor, and NaN has to be turned away as it fails every ordered
    // comparison.
    const auto p = Math2D::GetPointLineIntersectLine(Pair2D(NewPoint(c.a1), NewPoint(c.a2)),
                                                     Pair2D(NewPoint(c.b1), NewPoint(c.b2)));
    ASSERT_EQ(p.has_value(), c.hits) << c.a1.x << "," << c.a1.y << " " << c.b1.x << "," << c.b1.y;
    if (p) {
      EXPECT_NEAR(p->x, c.at.x, 1e-12);
      EXPECT_NEAR(p->y, c.at.y, 1e-12);
    }
  }
}

// Cross product sign of consecutive hull edges: every turn is to the left.
void ExpectConvexCounterClockwise(const Vector2DList& hull) {
  const size_t n = hull.size();
  for (size_t i = 0; i < n; ++i) {
    const Vector2D &a = *hull[i], &b = *hull[(i + 1) % n], &c = *hull[(i + 2) % n];
    // Both vectors start at a. For (0, 0), (1, 0), (1, 1) the result is 1, a left turn; points in
    // line give 0, and the small negative limit leaves room for rounding. The indices wrap, so the
    // turns across the end of the list are checked too.
    EXPECT_GE((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x), -1e-9) << "turn " << i;
  }
}

TEST(Math2DTest, ConvexHullOfRandomCloudsIsConvexAndHoldsEveryPoint) {
  for (std::uint32_t seed = 1; seed <= 20; ++seed) {
    engine::Random::InitState(seed);
    Vector2DList cloud;
    for (int i = 0; i < 60; ++i)
      cloud.push_back(NewPoint(engine::Random::Range(-5.0f, 5.0f), engine::Random::Range(-3.0f, 3.0f)));
    // This copy is taken before the call, so the checks do not depend on what GetConvexHull does
    // to its argument. It holds the same point objects, which lets the searches below compare
    // pointers.
    const Vector2DList all = cloud;
    const Vector2DList hull = Math2D::GetConvexHull(cloud);
    ASSERT_GE(hull.size(), 3u) << "seed " << seed;
    ExpectConvexCounterClockwise(hull);
    Polygon2D hullPoly(hull);
    for (const auto& p : all) {
      // A point that is itself a hull corner lies on the boundary, where PointInPoly is not relied
      // on, so it is accepted by identity first.
      const bool onHull = std::find(hull.begin(), hull.end(), p) != hull.end();
      EXPECT_TRUE(onHull || hullPoly.PointInPoly(*p)) << "seed " << seed;
    }
    for (const auto& p : hull) EXPECT_NE(std::find(all.begin(), all.end(), p), all.end());  // own objects
  }
}

TEST(Math2DTest, ConvexHullIsReproducibleForASeed) {
  auto run = [] {
    // Seeding inside the lambda gives both runs the same start. Each run makes new point objects,
    // so coordinates are returned for comparison instead of pointers.
    engine::Random::InitState(7);
    Vector2DList square;
    for (int i = 0; i <= 4; ++i)  // collinear points along every side make the draw matter
      for (int j = 0; j <= 4; ++j)
        if (i == 0 || i == 4 || j == 0 || j == 4) square.push_back(NewPoint(i, j));
    return Coordinates(Math2D::GetConvexHull(square));
  };
  const auto first = run();
  EXPECT_EQ(run(), first);
  EXPECT_EQ(first.front(), (std::pair<double, double>{0, 0}));  // starts at the lowest leftmost point
}

TEST(Math2DTest, ConvexHullOfSmallAndDegenerateInputs) {
  engine::Random::InitState(3);
  Vector2DList two{NewPoint(0, 0), NewPoint(1, 1)};
  // Fewer than three points give an empty hull, not the points themselves.
  EXPECT_TRUE(Math2D::GetConvexHull(two).empty());
  Vector2DList three{NewPoint(0, 0), NewPoint(0, 1), NewPoint(1, 0)};
  const Vector2DList threeCopy = three;
  // These three run clockwise, so the counter-clockwise order of larger hulls does not hold for an
  // input of exactly three.
  EXPECT_EQ(Math2D::GetConvexHull(three), threeCopy);  // three points are their own hull, in order

  // Points in one line, points all in one place, and coordinates that are NaN or infinite: each
  // could keep a search for the next hull point from getting back to its start.
  const Vector2DList degenerate[] = {
      {NewPoint(0, 0), NewPoint(1, 1), NewPoint(2, 2), NewPoint(3, 3), NewPoint(4, 4)},
      {NewPoint(1, 1), NewPoint(1, 1), NewPoint(1, 1), NewPoint(1, 1)},
      {NewPoint(0, 0), NewPoint(NAN, 1), NewPoint(1, 0), NewPoint(1, 1), NewPoint(0, INFINITY)},
  };
  // Each list is taken by value, which leaves the constant table as it is.
  for (Vector2DList points : degenerate) {
    const size_t n = points.size();
    EXPECT_LE(Math2D::GetConvexHull(points).size(), n);  // ends, never more points than given
  }
}

}  // namespace
