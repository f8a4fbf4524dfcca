/*
 * Checks how collider components turn their settings into Box2D shapes: good values read back as
 * set, bad ones are refused with a warning, and degenerate outlines get no fixtures. Setters take
 * effect at once, so most checks query fixtures, bounds or OverlapPoint without a step. Frames are
 * run where Box2D itself has to accept a shape or stop a body.
 */
#include "engine/core/debug.h"
#include "engine/physics/capsule_collider2d.h"
#include "engine/physics/edge_collider2d.h"
#include "engine/physics/polygon_collider2d.h"
#include "tests/engine/physics/physics_fixture.h"

using namespace engine;

TEST_F(PhysicsTest, EachColliderKindReadsBackItsShape) {
  auto* go = GameObject::Create("Shapes");

  auto* box = go->AddComponent<BoxCollider2D>();
  box->SetSize({2, 3});
  box->SetOffset({0.5f, -1});
  box->SetEdgeRadius(0.1f);
  EXPECT_EQ(box->size(), (Vector2{2, 3}));
  EXPECT_EQ(box->offset(), (Vector2{0.5f, -1}));
  EXPECT_FLOAT_EQ(box->edgeRadius(), 0.1f);

  auto* circle = go->AddComponent<CircleCollider2D>();
  circle->SetRadius(0.75f);
  circle->SetIsTrigger(true);
  EXPECT_FLOAT_EQ(circle->radius(), 0.75f);
  EXPECT_TRUE(circle->isTrigger());

  auto* capsule = go->AddComponent<CapsuleCollider2D>();
  capsule->SetSize({1, 4});
  // Horizontal does not swap width and height: the size still reads back as 1 by 4.
  capsule->SetDirection(CapsuleDirection2D::Horizontal);
  EXPECT_EQ(capsule->size(), (Vector2{1, 4}));
  EXPECT_EQ(capsule->direction(), CapsuleDirection2D::Horizontal);

  auto* polygon = go->AddComponent<PolygonCollider2D>();
  std::vector<Vector2> square{{0, 0}, {1, 0}, {1, 1}, {0, 1}}, triangle{{3, 0}, {4, 0}, {3.5f, 1}};
  polygon->SetPath(0, square);
  polygon->SetPath(1, triangle);
  EXPECT_EQ(polygon->pathCount(), 2);
  EXPECT_EQ(polygon->GetPath(0), square);
  EXPECT_EQ(polygon->GetPath(1), triangle);
  EXPECT_TRUE(polygon->GetPath(2).empty());

  auto* edge = go->AddComponent<EdgeCollider2D>();
  std::vector<Vector2> chain{{0, 0}, {1, 1}, {2, 0}};
  edge->SetPoints(chain);
  EXPECT_EQ(edge->points(), chain);

  auto* material = go->AddComponent<BoxCollider2D>();
  material->SetSharedMaterial({0.2f, 0.9f});
  EXPECT_EQ(material->sharedMaterial(), (PhysicsMaterial2D{0.2f, 0.9f}));
}

TEST_F(PhysicsTest, BadShapeValuesAreRefusedAndKeepTheOldOnes) {
  auto* go = GameObject::Create("Shapes");
  LogCapture log;
  auto* box = go->AddComponent<BoxCollider2D>();
  box->SetSize({-1, 2});
  // NaN has to be caught separately, since a comparison such as size < 0 is false for it.
  box->SetSize({NAN, 2});
  EXPECT_EQ(box->size(), (Vector2{1, 1}));
  auto* circle = go->AddComponent<CircleCollider2D>();
  circle->SetRadius(-2);
  EXPECT_FLOAT_EQ(circle->radius(), 0.5f);
  auto* edge = go->AddComponent<EdgeCollider2D>();
  edge->SetPoints({{1, 1}});
  // A single point makes no edge, so it is refused and the default pair stays. The four warnings
  // are two for the box, one for the circle and one for this.
  EXPECT_EQ(edge->points().size(), 2u);
  EXPECT_EQ(log.Count(LogType::Warning), 4);

  // A degenerate outline collides nowhere instead of turning into some other shape, with a
  // warning naming its object.
  log.Clear();
  auto* flat = go->AddComponent<PolygonCollider2D>();
  flat->SetPath(0, {{0, 0}, {1, 0}, {2, 0}});
  EXPECT_TRUE(flat->fixtures().empty());
  EXPECT_EQ(log.CountContaining("of 'Shapes' are degenerate"), 1);
  // A negative size leaves the old one in place, but zero leaves the box without fixtures. Its
  // warning and the polygon's are the two counted since Clear.
  box->SetSize({0, 0});
  EXPECT_TRUE(box->fixtures().empty());
  EXPECT_EQ(log.Count(LogType::Warning), 2);
}

// Box2D welds points closer than half its slop and asserts (aborting the program) when fewer
// than three corners are left; such outlines, and ones that cross themselves, are warnings.
TEST_F(PhysicsTest, PolygonsAreOnlyHandedOverAsBox2DKeepsThem) {
  struct Case {
    const char* what;
    std::vector<Vector2> path;
    const char* warning;  // nullptr: none
    bool collides;
  };
  std::vector<Vector2> star;  // 40 points, concave
  for (int i = 0; i < 40; ++i) {
    // Even points lie at radius 3 and odd ones at 1, 9 degrees apart, so each odd point is a
    // notch.
    const float r = i % 2 ? 1.0f : 3.0f, a = i * 6.2831853f / 40;
    star.push_back({r * std::cos(a), r * std::sin(a)});
  }
  std::vector<Vector2> circle;  // more points than are clipped into triangles
  // The step is a thousandth of a full turn, which puts neighbours about 0.019 apart, well over
  // the welding distance.
  for (int i = 0; i < 1000; ++i) circle.push_back({3 * std::cos(i * 0.0062831853f), 3 * std::sin(i * 0.0062831853f)});
  // Half of Box2D's default slop is 0.0025. The sliver's first two points are 0.0016 apart, so
  // only two corners remain; the next case has a pair 0.0014 apart, but three corners are left and
  // it collides. The bow tie's first and third sides cross, and it warns yet still gets fixtures.
  const std::vector<Case> cases = {
      {"a sliver Box2D welds to a line", {{0, 0}, {0.0016f, 0}, {0, 10}}, "are degenerate", false},
      {"a corner Box2D would weld", {{0, 0}, {1, 0}, {1.001f, 0.001f}, {0, 1}}, nullptr, true},
      {"a bow tie", {{0, 0}, {4, 2}, {4, 0}, {0, 1}}, "cross themselves", true},
      {"a concave star", star, nullptr, true},
      {"a long outline", circle, nullptr, true},
      {"points all in one place", std::vector<Vector2>(12, Vector2{1, 1}), "are degenerate", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* go = GameObject::Create("Polygon");
    LogCapture log;
    auto* polygon = go->AddComponent<PolygonCollider2D>();
    polygon->SetPath(0, c.path);
    EXPECT_EQ(!polygon->fixtures().empty(), c.collides);
    // The log is open before AddComponent, so a polygon that has no path set yet must not warn
    // either.
    EXPECT_EQ(log.CountContaining("'Polygon'"), c.warning ? 1 : 0);
    if (c.warning) {
      EXPECT_EQ(log.CountContaining(c.warning), 1);
    }
    Frames(2);  // Box2D takes what it was given
    Object::DestroyImmediate(go);
  }
}

TEST_F(PhysicsTest, ShapesFollowScaleOffsetAndConcaveOutlines) {
  struct Case {
    const char* what;
    Vector2 inside, outside;
  };
  auto* go = GameObject::Create("Shapes");
  go->transform()->SetPosition(Vector3{10, 0, 0});
  go->transform()->SetLocalScale({2, 1, 1});
  // Scale applies to offset and size alike: the centre is 10 + 1 * 2 = 12 and the default width of
  // 1 becomes 2.
  auto* box = go->AddComponent<BoxCollider2D>();
  box->SetOffset({1, 0});  // centre at x = 12, 2 wide, 1 high
  auto* capsule = GameObject::Create("Capsule")->AddComponent<CapsuleCollider2D>();
  capsule->transform()->SetPosition(Vector3{0, 10, 0});  // 0.5 wide, 1 high: caps at y = 9.75, 10.25
  auto* lShape = GameObject::Create("L")->AddComponent<PolygonCollider2D>();
  lShape->transform()->SetPosition(Vector3{-10, 0, 0});
  lShape->SetPath(0, {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
  // The capsule's outside point is within its 0.5 by 1 rectangle but about 0.31 from the cap's
  // centre at y = 10.25, more than the radius of 0.25. The L's outside point is 1.5, 1.5 in its
  // own coordinates, in the notch.
  for (Case c : {Case{"scaled box", {12.9f, 0.4f}, {13.1f, 0}}, Case{"capsule", {0, 10.45f}, {0.24f, 10.45f}},
                 Case{"concave polygon", {-9.5f, 1.5f}, {-8.5f, 1.5f}}}) {
    EXPECT_NE(Physics2D::OverlapPoint(c.inside), nullptr) << c.what;
    EXPECT_EQ(Physics2D::OverlapPoint(c.outside), nullptr) << c.what;
  }
  Rect b = box->bounds();
  EXPECT_FLOAT_EQ(b.x, 11);
  EXPECT_FLOAT_EQ(b.width, 2);
  EXPECT_FLOAT_EQ(b.y, -0.5f);
  EXPECT_FLOAT_EQ(b.height, 1);
}

TEST_F(PhysicsTest, EdgeColliderStopsABall) {
  auto* floor = GameObject::Create("Floor")->AddComponent<EdgeCollider2D>();
  floor->SetPoints({{-5, -1}, {0, -2}, {5, -1}});
  Physics2D::gravity = {0, -10};
  auto* ball = Ball({0, 0}, {0, 0});
  ball->GetComponent<Rigidbody2D>()->SetGravityScale(1);
  ball->GetComponent<Collider2D>()->SetSharedMaterial({0.4f, 0});
  Frames(100);
  // The ball rests at the bottom of the V. Touching both slopes lifts its centre to about -1.745
  // instead of -1.75, well within the tolerance. The fall takes about 0.6 of the 2 seconds run,
  // which leaves time to settle.
  EXPECT_NEAR(ball->transform()->position().y, -2 + 0.25f, 0.05f);
}
