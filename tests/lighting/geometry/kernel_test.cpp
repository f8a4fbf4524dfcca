/*
 * Exercises the small pieces the polygons are built from: points with their arithmetic and angles,
 * edges made of two points, and corners made of three. Pair2D and DoublePair2D build their lists
 * from a polygon's point list and hold the same shared point objects, not copies. Several checks
 * therefore compare pointers, and the last test changes the polygon and then destroys it to show
 * what the edges still see.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "lighting/geometry/double_pair2d.h"
#include "lighting/geometry/pair2d.h"
#include "lighting/geometry/polygon2d.h"
#include "polygon_builders.h"

namespace {

constexpr double kPi = std::numbers::pi;

// The angle is that of a - b, so swapping the arguments turns it by half a circle: from (0, 0) to
// (0, 1) it points up, the other way round down.
TEST(Vector2DTest, Atan2PointsFromSecondTowardsFirst) {
  struct Case { Vector2D a, b; double expected; };
  const Case cases[] = {
      {{0, 1}, {0, 0}, kPi / 2}, {{0, 0}, {0, 1}, -kPi / 2}, {{3, 2}, {1, 2}, 0}, {{1, 2}, {3, 2}, kPi},
      {{2, 2}, {1, 1}, kPi / 4},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(Vector2D::Atan2(c.a, c.b), c.expected);
    EXPECT_FLOAT_EQ(Vector2D::Atan2(c.a.ToVector2(), c.b.ToVector2()), static_cast<float>(c.expected));
  }
}

TEST(Vector2DTest, PushMovesAlongTheAngleScaledPerAxis) {
  Vector2D p(1, 1);
  p.Push(kPi / 2, 2);
  EXPECT_NEAR(p.x, 1, 1e-12);
  EXPECT_DOUBLE_EQ(p.y, 3);
  // The step is distance times scale on each axis: at angle 0, x gains 2 × 3 and goes from 1 to 7,
  // while the y scale of 5 has nothing to multiply but a sine of 0.
  p.Push(0, 2, {3, 5});
  EXPECT_DOUBLE_EQ(p.x, 7);
  EXPECT_NEAR(p.y, 3, 1e-12);
  p.Push(kPi, 1, {1, 1});
  EXPECT_DOUBLE_EQ(p.x, 6);
}

TEST(Vector2DTest, ArithmeticAndConversions) {
  const Vector2D a(1.5, -2), b(0.5, 4);
  EXPECT_EQ(a + b, Vector2D(2, 2));
  EXPECT_EQ(a - b, Vector2D(1, -6));
  EXPECT_EQ(a * 2.0f, Vector2D(3, -4));
  EXPECT_EQ(a / 2.0f, Vector2D(0.75, -1));
  // A plain number is added to both components, and likewise subtracted from both.
  EXPECT_EQ(a + 1.0f, Vector2D(2.5, -1));
  EXPECT_EQ(a - 1.0f, Vector2D(0.5, -3));
  EXPECT_DOUBLE_EQ(Vector2D::Distance({0, 0}, {3, 4}), 5);
  EXPECT_DOUBLE_EQ(Vector2D::VecToRot({-1, 0}), kPi);
  Vector2D r;
  r.RotToVecItself(kPi / 2);
  // The cosine of pi / 2 is not exactly zero in double precision, hence the tolerance.
  EXPECT_NEAR(r.x, 0, 1e-12);
  EXPECT_DOUBLE_EQ(Vector2D::RotToVec(0).x, 1);
  EXPECT_EQ(Vector2D(engine::Vector2{0.25f, 2}).ToVector3(), engine::Vector3(0.25f, 2, 0));
  Vector2D m(1, 1);
  m.Inc(Vector2D(2, 3));
  m.Dec(0.5, 1);
  EXPECT_EQ(m, Vector2D(2.5, 3));
}

TEST(Pair2DTest, GetListOrderWithAndWithoutConnect) {
  Polygon2DPtr poly = MakePolygon({{0, 0}, {1, 0}, {1, 1}});
  const Vector2DList& p = poly->pointsList;
  struct Case { bool connect; std::vector<std::pair<int, int>> edges; };
  // When connected, the closing edge from last to first comes at the front, so edge i ends at
  // point i. Without it, edge i starts at point i and there is one edge fewer.
  const Case cases[] = {{true, {{2, 0}, {0, 1}, {1, 2}}}, {false, {{0, 1}, {1, 2}}}};
  for (const Case& c : cases) {
    const auto edges = Pair2D::GetList(p, c.connect);
    ASSERT_EQ(edges.size(), c.edges.size());
    for (size_t i = 0; i < edges.size(); ++i) {
      // A and B are shared pointers, so this asks for the same point object and not just equal
      // coordinates.
      EXPECT_EQ(edges[i].A, p[c.edges[i].first]) << "edge " << i;
      EXPECT_EQ(edges[i].B, p[c.edges[i].second]) << "edge " << i;
    }
  }
  EXPECT_TRUE(Pair2D::GetList({}, true).empty());
  EXPECT_TRUE(Pair2D::GetList({}, false).empty());
}

TEST(DoublePair2DTest, GetListGivesEachCornerWithItsNeighbours) {
  Polygon2DPtr poly = Square(1);
  const Vector2DList& p = poly->pointsList;
  const auto closed = DoublePair2D::GetList(p, true);
  ASSERT_EQ(closed.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    // Adding 3 modulo 4 steps back by one without going negative, so corner 0 gets the last point
    // as its predecessor.
    EXPECT_EQ(closed[i].A, p[(i + 3) % 4]);
    EXPECT_EQ(closed[i].B, p[i]);
    EXPECT_EQ(closed[i].C, p[(i + 1) % 4]);
  }
  const auto open = DoublePair2D::GetList(p, false);
  // In an open line the two end points lack a neighbour, so only the inner points make corners.
  ASSERT_EQ(open.size(), 2u);
  EXPECT_EQ(open[0].B, p[1]);
  EXPECT_EQ(open[1].B, p[2]);
}

// Edges refer to the polygon's own points: rewriting a point moves its edges, and edges keep
// their points alive after the polygon is gone.
TEST(Pair2DTest, EdgesShareAndKeepThePolygonsPoints) {
  Polygon2DPtr poly = Square(1);
  auto edges = Pair2D::GetList(poly->pointsList, true);
  auto corners = DoublePair2D::GetList(poly->pointsList, true);
  poly->ToOffsetItself({10, 0});
  // Edge 1 begins at point 0, which moves from -1 to 9. Lists made before the move see it because
  // the points are rewritten in place.
  EXPECT_DOUBLE_EQ(edges[1].A->x, 9);
  EXPECT_DOUBLE_EQ(corners[0].B->x, 9);
  poly->pointsList[2]->Set(5, 6);
  // Point 2 ends edge 2 and starts edge 3, so one change shows in both.
  EXPECT_EQ(*edges[2].B, Vector2D(5, 6));
  EXPECT_EQ(*edges[3].A, Vector2D(5, 6));
  poly.reset();
  EXPECT_EQ(*edges[0].A, Vector2D(9, 1));  // still readable: the edge owns a share of its point
  // The last corner wraps around, so its C is point 0.
  EXPECT_EQ(*corners[3].C, Vector2D(9, -1));
}

}  // namespace
