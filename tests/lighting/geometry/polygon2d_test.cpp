/*
 * Covers the polygon itself: how outlines are made, which points lie inside, winding, area, moving
 * and turning, and the hull that forms a shadow. A polygon is a list of shared points plus a list
 * of holes. Methods ending in Itself rewrite those points, so everyone holding them sees the
 * change, while their counterparts return a new polygon and leave the source alone. Not every
 * operation treats holes alike, so many tests add one and check what becomes of it. Square takes
 * half the side length, then an optional centre.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/transform.h"
#include "lighting/geometry/polygon2d.h"
#include "polygon_builders.h"

namespace {

using Coords = std::vector<std::pair<double, double>>;

TEST(Polygon2DTest, CreateRectAndIsometricCornerOrder) {
  // The size is measured from the centre, so (1, 1) gives a square two units wide. The corners
  // start at the lower left and run counter-clockwise.
  EXPECT_EQ(Coordinates(Polygon2D::CreateRect({1, 1})->pointsList), (Coords{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}));
  EXPECT_EQ(Coordinates(Polygon2D::CreateRect({2, 0.5f})->pointsList),
            (Coords{{-2, -0.5}, {2, -0.5}, {2, 0.5}, {-2, 0.5}}));
  // The diamond stands on the origin and is not centred on it: with (1, 0.5) it is 2 wide and
  // reaches from y = 0 to 1, starting at the left corner.
  EXPECT_EQ(Coordinates(Polygon2D::CreateIsometric({1, 0.5f})->pointsList),
            (Coords{{-1, 0.5}, {0, 0}, {1, 0.5}, {0, 1}}));
}

TEST(Polygon2DTest, PointInPolyWithHoles) {
  Polygon2DPtr square = Square(1);
  Polygon2DPtr framed = Square(3);
  framed->AddHole(Square(1));
  // At height 2 the notch is open from about x = 1.33 to 2.67, so (2, 2) is outside although it
  // lies within the bounding box.
  Polygon2DPtr concave = MakePolygon({{0, 0}, {4, 0}, {4, 4}, {2, 1}, {0, 4}});  // notch from the top
  struct Case { Polygon2DPtr poly; Vector2D point; bool inside; };
  const Case cases[] = {
      {square, {0, 0}, true},       {square, {2, 0}, false},      {square, {0.99, -0.99}, true},
      {square, {-2, -2}, false},    {square, {0, 5}, false},      {framed, {0, 0}, false},
      {framed, {2, 2}, true},       {framed, {0, 2.5}, true},     {framed, {4, 0}, false},
      {concave, {2, 2}, false},     {concave, {1, 1.5}, true},    {concave, {3, 0.5}, true},
      {concave, {-1, 2}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.poly->PointInPoly(c.point), c.inside) << "(" << c.point.x << ", " << c.point.y << ")";
  // The result is the hole object itself, or null when the point is in none of them.
  EXPECT_EQ(framed->PointInHole({0.5, 0}), framed->holesList[0]);
  EXPECT_EQ(framed->PointInHole({2, 0}), nullptr);
  // Two points enclose nothing, so even a point on the line between them is not inside.
  EXPECT_FALSE(MakePolygon({{0, 0}, {1, 1}})->PointInPoly({0.5, 0.5}));
}

TEST(Polygon2DTest, NormalizeMakesOutlineAndHolesClockwise) {
  Polygon2DPtr ccw = Square(1);
  ASSERT_FALSE(ccw->IsClockwise());
  // The hole is counter-clockwise as well, so Normalize has to turn both outlines.
  ccw->AddHole(Square(0.5));
  const Coords before = Coordinates(ccw->pointsList);
  ccw->Normalize();
  EXPECT_TRUE(ccw->IsClockwise());
  EXPECT_TRUE(ccw->holesList[0]->IsClockwise());
  // Turning reverses the list completely, so the former last point becomes the first. Code that
  // holds indices into the outline must not keep them across Normalize.
  EXPECT_EQ(Coordinates(ccw->pointsList), Coords(before.rbegin(), before.rend()));

  Polygon2DPtr cw = MakePolygon({{-1, -1}, {-1, 1}, {1, 1}, {1, -1}});
  const Coords cwBefore = Coordinates(cw->pointsList);
  cw->Normalize();
  EXPECT_EQ(Coordinates(cw->pointsList), cwBefore);
}

TEST(Polygon2DTest, GetAreaSubtractsHolesWhateverTheirWinding) {
  Polygon2DPtr poly = Square(2);  // area 16
  EXPECT_DOUBLE_EQ(poly->GetArea(), 16);
  poly->AddHole(Square(0.5, 1, 1));  // 1
  // This hole runs clockwise and the other counter-clockwise. Signed areas would cancel each other
  // out; 16 - 1 - 1 = 14 only comes out when each hole counts by its size.
  Polygon2DPtr cwHole = MakePolygon({{-1.5, -1.5}, {-1.5, -0.5}, {-0.5, -0.5}, {-0.5, -1.5}});  // 1
  poly->AddHole(cwHole);
  EXPECT_DOUBLE_EQ(poly->GetArea(), 14);
  poly->Normalize();
  EXPECT_DOUBLE_EQ(poly->GetArea(), 14);
}

TEST(Polygon2DTest, ToOffsetLeavesItsSourceAndCopiesHoles) {
  Polygon2DPtr poly = Square(1);
  poly->AddHole(Square(0.5));
  Polygon2DPtr moved = poly->ToOffset({2, 3});
  EXPECT_EQ(Coordinates(poly->pointsList), Coordinates(Square(1)->pointsList));
  EXPECT_EQ(Coordinates(poly->holesList[0]->pointsList), Coordinates(Square(0.5)->pointsList));
  EXPECT_EQ(Coordinates(moved->pointsList), Coordinates(Square(1, 2, 3)->pointsList));
  ASSERT_EQ(moved->holesList.size(), 1u);
  EXPECT_EQ(Coordinates(moved->holesList[0]->pointsList), Coordinates(Square(0.5, 2, 3)->pointsList));
  // The moved polygon has point objects of its own, so shifting it back below does not touch the
  // source.
  EXPECT_NE(moved->pointsList[0], poly->pointsList[0]);

  moved->ToOffsetItself({-2, -3});
  EXPECT_EQ(Coordinates(moved->pointsList), Coordinates(poly->pointsList));
}

TEST(Polygon2DTest, CopyMakesNewPointsWithoutHoles) {
  Polygon2DPtr poly = Square(1);
  poly->AddHole(Square(0.5));
  Polygon2DPtr copy = poly->Copy();
  EXPECT_EQ(Coordinates(copy->pointsList), Coordinates(poly->pointsList));
  // Copy takes only the outline. A caller that needs the holes has to add them separately.
  EXPECT_TRUE(copy->holesList.empty());
  copy->pointsList[0]->Set(7, 7);
  EXPECT_EQ(*poly->pointsList[0], Vector2D(-1, -1));

  Polygon2D shared(*poly);  // a polygon made from another refers to the same points
  shared.pointsList[0]->Set(4, 4);
  EXPECT_EQ(*poly->pointsList[0], Vector2D(4, 4));
}

TEST(Polygon2DTest, WorldAndLocalSpaceFollowTheTransform) {
  engine::Transform t(nullptr);
  t.SetLocalPosition({10, 0, 5});
  t.SetLocalEulerAngles({0, 0, 90});
  t.SetLocalScale({2, 2, 1});
  Polygon2DPtr local = Polygon2D::CreateRect({1, 0.5f});
  local->AddHole(Polygon2D::CreateRect({0.25f, 0.25f}));
  Polygon2DPtr world = local->ToWorldSpace(t);
  // (1, -0.5) scaled to (2, -1), turned a quarter to (1, 2), moved to (11, 2).
  EXPECT_NEAR(world->pointsList[1]->x, 11, 1e-5);
  EXPECT_NEAR(world->pointsList[1]->y, 2, 1e-5);
  EXPECT_NEAR(world->holesList[0]->pointsList[2]->x, 9.5, 1e-5);
  EXPECT_EQ(*local->pointsList[1], Vector2D(1, -0.5));  // source untouched

  // Going back has to undo the move, the turn and the scale in reverse order, which brings the
  // corners back to within rounding.
  Polygon2DPtr back = world->ToLocalSpace(t);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(back->pointsList[i]->x, local->pointsList[i]->x, 1e-5);
    EXPECT_NEAR(back->pointsList[i]->y, local->pointsList[i]->y, 1e-5);
  }
  // Keeping the pointer before the call shows afterwards whether the point was rewritten or
  // replaced.
  const Vector2DPtr first = local->pointsList[0];
  local->ToWorldSpaceItself(t);
  EXPECT_EQ(local->pointsList[0], first);  // rewritten in place
  EXPECT_NEAR(first->x, 11, 1e-5);
  // Point 0 goes from (-1, -0.5) to (-2, -1) by the scale, to (1, -2) by the turn and to (11, -2)
  // by the move.
  EXPECT_NEAR(first->y, -2, 1e-5);
}

TEST(Polygon2DTest, ScaleAndRotationAboutACentre) {
  Polygon2DPtr poly = Square(1, 2, 0);
  poly->AddHole(Square(0.5, 2, 0));
  Polygon2DPtr scaled = poly->ToScale({-1, 2}, {2, 0});
  // Corner (1, -1) is (-1, -1) from the centre; scaled by (-1, 2) that becomes (1, -2), so it
  // lands at (3, -2).
  EXPECT_NEAR(scaled->pointsList[0]->x, 3, 1e-6);
  EXPECT_NEAR(scaled->pointsList[0]->y, -2, 1e-6);
  // ToScale carries the holes over at their old size and place, unlike the rotation below, which
  // turns them with the outline.
  EXPECT_EQ(Coordinates(scaled->holesList[0]->pointsList), Coordinates(poly->holesList[0]->pointsList));
  Polygon2DPtr mirrored = poly->ToScale({-1, 1});  // about the origin
  EXPECT_NEAR(mirrored->pointsList[1]->x, -3, 1e-6);

  poly->ToRotationItself(std::numbers::pi / 2, {2, 0});
  EXPECT_NEAR(poly->pointsList[0]->x, 3, 1e-12);
  EXPECT_NEAR(poly->pointsList[0]->y, -1, 1e-12);
  // The hole's corner (1.5, -0.5) is (-0.5, -0.5) from the centre and turns to (0.5, -0.5), which
  // gives x = 2.5.
  EXPECT_NEAR(poly->holesList[0]->pointsList[0]->x, 2.5, 1e-12);
}

TEST(Polygon2DTest, PolyInPolyRespectsHoles) {
  Polygon2DPtr big = Square(4);
  Polygon2DPtr small = Square(1);
  // This square spans x from 3 to 5 and straddles the big one's side at 4, so being partly inside
  // is not enough.
  Polygon2DPtr crossing = Square(1, 4, 0);
  EXPECT_TRUE(big->PolyInPoly(*small));
  EXPECT_FALSE(big->PolyInPoly(*crossing));
  EXPECT_FALSE(small->PolyInPoly(*big));
  big->AddHole(Square(1.5));
  EXPECT_FALSE(big->PolyInPoly(*Square(1, 1.5, 0)));  // the hole's outline cuts through it
  // All four corners lie outside the hole and no sides cross, so the answer is true even though
  // the square covers the hole. It does not promise that its whole area is filled.
  EXPECT_TRUE(big->PolyInPoly(*Square(2)));          // the hole lies wholly inside it
}

TEST(Polygon2DTest, GenerateShadowIsTheHullOfTheOutlineAndItsPushedCopy) {
  Polygon2DPtr tile = Square(0.5, 0.5, 0.5);
  Polygon2DPtr shadow = Polygon2D::GenerateShadow(*tile, 0, 2);  // pushed 2 to the right
  // The unit tile from 0 to 1 and its copy from 2 to 3 have a hull 3 wide and 1 high.
  EXPECT_NEAR(shadow->GetArea(), 3, 1e-9);
  EXPECT_FALSE(shadow->IsClockwise());
  // The left corners are the tile's own point objects.
  auto holds = [&](const Vector2DPtr& q) {
    // The search compares pointers, so a new point with the same coordinates would not count.
    return std::find(shadow->pointsList.begin(), shadow->pointsList.end(), q) != shadow->pointsList.end();
  };
  EXPECT_TRUE(holds(tile->pointsList[0]));
  EXPECT_TRUE(holds(tile->pointsList[3]));
}

}  // namespace
