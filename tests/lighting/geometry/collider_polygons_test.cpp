/*
 * Turns engine colliders into polygons and checks the outlines that come out. Each test creates an
 * object in the shared world, adds and sizes a collider, and passes it to a Polygon2D or
 * Polygon2DList function. Boxes, edges and polygon paths are compared point by point, so order and
 * starting corner count. Circles and capsules are measured mostly by distance, since rounding can
 * change how many points they get. The last tests cover which collider wins on an object with
 * several, and how nested paths turn into holes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/capsule_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/edge_collider2d.h"
#include "engine/physics/polygon_collider2d.h"
#include "lighting/geometry/polygon2d_list.h"
#include "polygon_builders.h"

namespace {

using namespace engine;
using Coords = std::vector<std::pair<double, double>>;

// The tests never delete the objects they create, so the world is cleared on both sides of every
// test.
class ColliderPolygonsTest : public ::testing::Test {
 protected:
  void SetUp() override { World::Clear(); }
  void TearDown() override { World::Clear(); }
};

// The comparison goes index by index, so a correct outline that starts at another corner fails.
// The size assertion leaves only this helper, which keeps the loop from reading past the shorter
// list.
void ExpectCoords(const Vector2DList& points, const Coords& expected, double tolerance = 1e-6) {
  ASSERT_EQ(points.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NEAR(points[i]->x, expected[i].first, tolerance) << "point " << i;
    EXPECT_NEAR(points[i]->y, expected[i].second, tolerance) << "point " << i;
  }
}

TEST_F(ColliderPolygonsTest, BoxAndEdgeOutlinesIncludeTheOffset) {
  auto* go = GameObject::Create("Box");
  auto* box = go->AddComponent<BoxCollider2D>();
  box->SetSize({4, 2});
  box->SetOffset({1, 2});
  // Size (4, 2) around the offset (1, 2) gives x from 1 - 2 to 1 + 2 and y from 2 - 1 to 2 + 1.
  // The outline starts at the lower left and runs clockwise.
  ExpectCoords(Polygon2D::CreateFromBoxCollider(*box)->pointsList, {{-1, 1}, {-1, 3}, {3, 3}, {3, 1}});

  auto* edge = GameObject::Create("Edge")->AddComponent<EdgeCollider2D>();
  edge->SetPoints({{0, 0}, {1, 1}, {2, 0}});
  edge->SetOffset({0, -1});
  // An edge collider is an open line: its three points are shifted by the offset and no closing
  // point is added.
  ExpectCoords(Polygon2D::CreateFromEdgeCollider(*edge)->pointsList, {{0, -1}, {1, 0}, {2, -1}});
}

TEST_F(ColliderPolygonsTest, CircleOutlineStepsAroundFromZeroDegrees) {
  auto* circle = GameObject::Create("Circle")->AddComponent<CircleCollider2D>();
  circle->SetRadius(2);
  circle->SetOffset({1, 0});
  // Four steps are 90 degrees apart and run counter-clockwise around (1, 0), starting at (1 + 2,
  // 0).
  ExpectCoords(Polygon2D::CreateFromCircleCollider(*circle, 4)->pointsList, {{3, 0}, {1, 2}, {-1, 0}, {1, -2}}, 1e-5);
  // A count of 0 selects the default number of steps instead of giving an empty outline.
  const Polygon2DPtr byDefault = Polygon2D::CreateFromCircleCollider(*circle, 0);
  const size_t n = byDefault->pointsList.size();
  EXPECT_TRUE(n == 25u || n == 26u) << n;  // the running single-precision sum may add one point
  for (const auto& p : byDefault->pointsList) EXPECT_NEAR(Vector2D::Distance(*p, {1, 0}), 2, 1e-5);
}

// Distance from p to the segment a-b.
double SegmentDistance(const Vector2D& p, const Vector2D& a, const Vector2D& b) {
  const Vector2D ab = b - a, ap = p - a;
  const double length2 = ab.x * ab.x + ab.y * ab.y;
  // Clamping t to 0..1 makes points beyond an end measure to that end. A segment of no length, as
  // in the capsule that is really a circle, takes t = 0 and avoids dividing by zero.
  const double t = length2 > 0 ? std::clamp((ap.x * ab.x + ap.y * ab.y) / length2, 0.0, 1.0) : 0.0;
  return Vector2D::Distance(p, {a.x + t * ab.x, a.y + t * ab.y});
}

TEST_F(ColliderPolygonsTest, CapsuleOutlineIsTwoHalfCirclesJoinedByStraightSides) {
  struct Case { CapsuleDirection2D direction; Vector2 size; Vector2D capA, capB; double radius; };
  // The radius is half the size across the direction, and the cap centres lie half the length
  // minus the radius from the offset. For size (1, 3) upright that is 1.5 - 0.5 = 1, so the
  // centres are (0.5, 1) and (0.5, -1). For (2, 1) it would be negative and is held at 0.
  const Case cases[] = {
      {CapsuleDirection2D::Vertical, {1, 3}, {0.5, 1}, {0.5, -1}, 0.5},
      {CapsuleDirection2D::Horizontal, {4, 2}, {1.5, 0}, {-0.5, 0}, 1},
      {CapsuleDirection2D::Vertical, {2, 1}, {0.5, 0}, {0.5, 0}, 1},  // too short: a circle
  };
  for (const Case& c : cases) {
    auto* capsule = GameObject::Create("Capsule")->AddComponent<CapsuleCollider2D>();
    capsule->SetSize(c.size);
    capsule->SetDirection(c.direction);
    capsule->SetOffset({0.5f, 0});
    const Polygon2DPtr poly = Polygon2D::CreateFromCapsuleCollider(*capsule, 16);
    ASSERT_GE(poly->pointsList.size(), 16u);
    // Both the arcs and the straight sides lie one radius away from the segment between the cap
    // centres, so one distance check covers the whole outline.
    for (const auto& p : poly->pointsList) EXPECT_NEAR(SegmentDistance(*p, c.capA, c.capB), c.radius, 1e-5);
    // The straight part is a rectangle as long as the distance between the centres and two radii
    // wide. In the first case that is 2 × 1 = 2, plus a circle of about 0.785. The area check
    // notices points in a wrong order, which the distance check would let through.
    const double straight = 2 * Vector2D::Distance(c.capA, c.capB);
    const double area = std::numbers::pi * c.radius * c.radius + straight * c.radius;
    EXPECT_NEAR(poly->GetArea(), area, area * 0.03);  // a 16-gon per circle is within 3 %
  }
}

TEST_F(ColliderPolygonsTest, ColliderTypeFollowsTheLookupOrder) {
  struct Case { std::vector<const char*> kinds; Polygon2D::ColliderType type; };
  // Each case sets a type against the next one in the order edge, polygon, box, circle, capsule.
  // In the last case the winner is neither the first nor the last added, so the order of adding
  // does not decide.
  const Case cases[] = {
      {{}, Polygon2D::ColliderType::None},
      {{"capsule"}, Polygon2D::ColliderType::Capsule},
      {{"capsule", "circle"}, Polygon2D::ColliderType::Circle},
      {{"circle", "box"}, Polygon2D::ColliderType::Box},
      {{"box", "polygon"}, Polygon2D::ColliderType::Polygon},
      {{"polygon", "edge", "box"}, Polygon2D::ColliderType::Edge},
  };
  for (const Case& c : cases) {
    auto* go = GameObject::Create("Object");
    // Converting each name to std::string makes the comparisons below look at the text and not at
    // pointers.
    for (std::string kind : c.kinds) {
      if (kind == "capsule") go->AddComponent<CapsuleCollider2D>();
      if (kind == "circle") go->AddComponent<CircleCollider2D>();
      if (kind == "box") go->AddComponent<BoxCollider2D>();
      if (kind == "polygon") go->AddComponent<PolygonCollider2D>();
      if (kind == "edge") go->AddComponent<EdgeCollider2D>();
    }
    EXPECT_EQ(Polygon2D::GetColliderType(*go), c.type) << c.kinds.size();
    // A polygon collider starts without paths, so it gives no polygons.
    const bool outlined = c.type != Polygon2D::ColliderType::None && c.type != Polygon2D::ColliderType::Polygon;
    EXPECT_EQ(Polygon2DList::CreateFromObject(*go).size(), outlined ? 1u : 0u);
  }
}

TEST_F(ColliderPolygonsTest, PolygonPathsInsideOtherPathsBecomeHoles) {
  auto* go = GameObject::Create("Frame");
  auto* collider = go->AddComponent<PolygonCollider2D>();
  // The inner path comes first, so finding holes cannot depend on the outer path having been seen
  // already.
  collider->SetPath(0, {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}});  // inside path 1
  collider->SetPath(1, {{-3, -3}, {3, -3}, {3, 3}, {-3, 3}});
  collider->SetPath(2, {{5, 0}, {6, 0}, {6, 1}});  // apart
  collider->SetOffset({10, 0});
  const Polygon2DPtrList polygons = Polygon2DList::CreateFromObject(*go);
  // Three paths give two polygons: the frame, which takes the inner square as its hole, and the
  // separate triangle.
  ASSERT_EQ(polygons.size(), 2u);
  ExpectCoords(polygons[0]->pointsList, {{7, -3}, {13, -3}, {13, 3}, {7, 3}});
  ASSERT_EQ(polygons[0]->holesList.size(), 1u);
  ExpectCoords(polygons[0]->holesList[0]->pointsList, {{9, -1}, {11, -1}, {11, 1}, {9, 1}});
  EXPECT_TRUE(polygons[1]->holesList.empty());
  // With the offset, (10, 0) falls in the hole, while (12, 0) lies in the frame between the hole's
  // edge at 11 and the outer edge at 13.
  EXPECT_FALSE(polygons[0]->PointInPoly({10, 0}));
  EXPECT_TRUE(polygons[0]->PointInPoly({12, 0}));

  go->transform()->SetPosition({0, 5, 0});
  const Polygon2DPtrList world = Polygon2DList::CreateFromPolygonColliderToWorldSpace(*collider);
  // This function keeps every path as a polygon of its own and looks for no holes, so the count is
  // three and the index follows the path.
  ASSERT_EQ(world.size(), 3u);
  ExpectCoords(world[2]->pointsList, {{15, 5}, {16, 5}, {16, 6}}, 1e-5);
  // Local space still includes the collider's offset, so (5, 0) becomes (15, 0), but leaves out
  // the object's move of 5 up.
  ExpectCoords(Polygon2DList::CreateFromPolygonColliderToLocalSpace(*collider)[2]->pointsList, {{15, 0}, {16, 0}, {16, 1}});
}

}  // namespace
