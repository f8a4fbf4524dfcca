/*
 * Builds, moves and measures outlines whose holes are polygons of the same type. Most moving
 * operations come in pairs: the variant ending in Itself changes the points in place, and its
 * partner makes a deep copy with holes and runs the first on that. Containment tests go to Math2D,
 * meshes to PolygonTriangulator2D, while area and direction both come from ShoelaceSum. The
 * factories turn collider shapes into outlines in the collider's local space, and GenerateShadow
 * wraps an outline and its shifted copy in one hull.
 */
#include "lighting/geometry/polygon2d.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/mathf.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/capsule_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/edge_collider2d.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/render/mesh_renderer.h"
#include "lighting/geometry/math2d.h"
#include "lighting/geometry/polygon_triangulator2d.h"

// Used when a factory is given a count below 1; 25 gives steps of 14.4 degrees. It must stay
// positive, because a negative step would keep the circle loops from ending.
int Polygon2D::defaultCircleVerticesCount = 25;

// Shares the handles, so moving a point later shows in both owners. The argument must not be this
// polygon's own pointsList, as a vector cannot insert a range of itself.
void Polygon2D::AddPoints(const Vector2DList& points) {
  pointsList.insert(pointsList.end(), points.begin(), points.end());
}

// Makes new points, so the copy can be moved without touching the original. Holes are left out;
// CopyWithHoles adds them at every depth.
Polygon2DPtr Polygon2D::Copy() const {
  auto copy = std::make_shared<Polygon2D>();
  copy->pointsList.reserve(pointsList.size());
  for (const auto& p : pointsList) copy->AddPoint(NewPoint(*p));
  return copy;
}

Polygon2DPtr Polygon2D::CopyWithHoles() const {
  Polygon2DPtr copy = Copy();
  for (const auto& hole : holesList) copy->AddHole(hole->CopyWithHoles());
  return copy;
}

// Changes points through their handles, so a handle listed twice in the outline or its holes would
// be transformed twice. The z of the result is dropped.
void Polygon2D::TransformItself(const engine::Matrix4x4& matrix) {
  for (auto& p : pointsList) {
    engine::Vector3 v = matrix.MultiplyPoint3x4(p->ToVector3());
    p->Set(v.x, v.y);
  }
  for (auto& hole : holesList) hole->TransformItself(matrix);
}

Polygon2DPtr Polygon2D::Transformed(const engine::Matrix4x4& matrix) const {
  Polygon2DPtr result = CopyWithHoles();
  result->TransformItself(matrix);
  return result;
}

Polygon2DPtr Polygon2D::ToWorldSpace(const engine::Transform& transform) const {
  return Transformed(transform.localToWorldMatrix());
}

void Polygon2D::ToWorldSpaceItself(const engine::Transform& transform) {
  TransformItself(transform.localToWorldMatrix());
}

Polygon2DPtr Polygon2D::ToLocalSpace(const engine::Transform& transform) const {
  return Transformed(transform.worldToLocalMatrix());
}

Polygon2DPtr Polygon2D::ToOffset(const Vector2D& pos) const {
  Polygon2DPtr result = CopyWithHoles();
  result->ToOffsetItself(pos);
  return result;
}

void Polygon2D::ToOffsetItself(const Vector2D& pos) {
  for (auto& p : pointsList) p->Inc(pos);
  for (auto& hole : holesList) hole->ToOffsetItself(pos);
}

Polygon2DPtr Polygon2D::ToScale(engine::Vector2 scale, const Vector2D& center) const {
  Polygon2DPtr result = CopyWithHoles();
  result->ToScaleItself(scale, center);
  return result;
}

void Polygon2D::ToScaleItself(engine::Vector2 scale, const Vector2D& center) {
  const engine::Vector2 c = center.ToVector2();
  for (auto& p : pointsList) {
    const engine::Vector2 v = p->ToVector2();
    const float d = engine::Vector2::Distance(v, c);
    const float a = Vector2D::Atan2(v, c);
    p->Set(c.x + std::cos(a) * d * scale.x, c.y + std::sin(a) * d * scale.y);
  }
}

Polygon2DPtr Polygon2D::ToRotation(double rotation, const Vector2D& center) const {
  Polygon2DPtr result = CopyWithHoles();
  result->ToRotationItself(rotation, center);
  return result;
}

// The rotation is in radians: it is added to the point's angle about center, and the distance to
// center is kept.
void Polygon2D::ToRotationItself(double rotation, const Vector2D& center) {
  for (auto& p : pointsList) {
    const double d = Vector2D::Distance(*p, center);
    const double a = Vector2D::Atan2(*p, center) + rotation;
    p->Set(center.x + std::cos(a) * d, center.y + std::sin(a) * d);
  }
  // Holes turn with the outline so that they stay inside it.
  for (auto& hole : holesList) hole->ToRotationItself(rotation, center);
}

bool Polygon2D::PointInPoly(const Vector2D& point) const {
  if (PointInHole(point)) return false;
  return Math2D::PointInPoly(point, *this);
}

// Tests the outlines of the direct holes only and ignores holes nested in them, so for PointInPoly
// an island inside a hole still counts as hole.
Polygon2DPtr Polygon2D::PointInHole(const Vector2D& point) const {
  for (const auto& hole : holesList)
    if (Math2D::PointInPoly(point, *hole)) return hole;
  return nullptr;
}

bool Polygon2D::PolyInPoly(const Polygon2D& poly) const {
  for (const auto& hole : holesList)
    if (Math2D::PolyIntersectPoly(*hole, poly)) return false;
  return Math2D::PolyInPoly(*this, poly);
}

// Twice the enclosed area, positive for a clockwise outline. The counter-clockwise square (0,0),
// (1,0), (1,1), (0,1) gives 0 + 0 - 2 + 0 = -2, an area of 1. No points give 0.
double Polygon2D::ShoelaceSum() const {
  double sum = 0;
  const size_t n = pointsList.size();
  for (size_t i = 0; i < n; ++i) {
    const Vector2D& a = *pointsList[i];
    const Vector2D& b = *pointsList[(i + 1) % n];
    sum += (b.x - a.x) * (b.y + a.y);
  }
  return sum;
}

bool Polygon2D::IsClockwise() const { return ShoelaceSum() > 0; }

void Polygon2D::Normalize() {
  if (!IsClockwise()) std::reverse(pointsList.begin(), pointsList.end());
  for (auto& hole : holesList) hole->Normalize();
}

// The outline's own area is made positive before the holes are taken away, so that a
// counter-clockwise outline does not add its holes instead.
double Polygon2D::GetArea() const {
  // A hole's own area already excludes the holes nested in it: a 10 by 10 outline with a 4 by 4
  // hole that holds a 2 by 2 island gives 100 - (16 - 4) = 88.
  double holes = 0;
  for (const auto& hole : holesList) holes += hole->GetArea();
  return std::fabs(std::fabs(0.5 * ShoelaceSum()) - holes);
}

// Here size is the half extent: (1,1) gives a square 2 units wide, counter-clockwise around the
// origin.
Polygon2DPtr Polygon2D::CreateRect(engine::Vector2 size) {
  auto poly = std::make_shared<Polygon2D>();
  poly->AddPoint(-size.x, -size.y);
  poly->AddPoint(size.x, -size.y);
  poly->AddPoint(size.x, size.y);
  poly->AddPoint(-size.x, size.y);
  return poly;
}

// A diamond standing with its lowest corner on the origin, 2 * size.x wide and 2 * size.y high.
Polygon2DPtr Polygon2D::CreateIsometric(engine::Vector2 size) {
  auto poly = std::make_shared<Polygon2D>();
  poly->AddPoint(-size.x, size.y);
  poly->AddPoint(0.0f, 0.0f);
  poly->AddPoint(size.x, size.y);
  poly->AddPoint(0.0f, 2 * size.y);
  return poly;
}

// The collider's size is the full extent, hence the halving; unlike CreateRect the corners run
// clockwise.
Polygon2DPtr Polygon2D::CreateFromBoxCollider(const engine::BoxCollider2D& box) {
  const engine::Vector2 h = box.size() * 0.5f, o = box.offset();
  auto poly = std::make_shared<Polygon2D>();
  poly->AddPoint(o.x - h.x, o.y - h.y);
  poly->AddPoint(o.x - h.x, o.y + h.y);
  poly->AddPoint(o.x + h.x, o.y + h.y);
  poly->AddPoint(o.x + h.x, o.y - h.y);
  return poly;
}

namespace {

float CircleStep(int pointsCount) {
  return 360.0f / static_cast<float>(pointsCount < 1 ? Polygon2D::defaultCircleVerticesCount : pointsCount);
}

engine::Vector2 OnCircle(engine::Vector2 centre, float radius, float degrees) {
  const float a = degrees * engine::Mathf::Deg2Rad;
  return {centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)};
}

}  // namespace

Polygon2DPtr Polygon2D::CreateFromCircleCollider(const engine::CircleCollider2D& circle, int pointsCount) {
  const float step = CircleStep(pointsCount);
  auto poly = std::make_shared<Polygon2D>();
  // The end is excluded because 360 degrees would repeat the first point: 4 points give 0, 90, 180
  // and 270.
  for (float a = 0; a < 360.0f; a += step) poly->AddPoint(OnCircle(circle.offset(), circle.radius(), a));
  return poly;
}

// Two half circles, each from one side tangent to the other, so the sides between them are
// straight and parallel to the capsule's direction.
Polygon2DPtr Polygon2D::CreateFromCapsuleCollider(const engine::CapsuleCollider2D& capsule, int pointsCount) {
  const bool vertical = capsule.direction() == engine::CapsuleDirection2D::Vertical;
  const engine::Vector2 size = capsule.size();
  // The radius is half the width across the axis, and half is the distance from the middle to each
  // cap's centre. A vertical capsule of 2 by 6 has radius 1 and half 3 - 1 = 2; one of 4 by 2
  // would give -1, is clamped to 0 and becomes a circle of radius 2.
  const float radius = (vertical ? size.x : size.y) * 0.5f;
  const float half = std::max(0.0f, (vertical ? size.y : size.x) * 0.5f - radius);
  const float step = CircleStep(pointsCount);
  auto poly = std::make_shared<Polygon2D>();
  if (half <= 0) {  // no straight part: the capsule is a circle
    for (float a = 0; a < 360.0f; a += step) poly->AddPoint(OnCircle(capsule.offset(), radius, a));
    return poly;
  }
  const engine::Vector2 axis = vertical ? engine::Vector2{0, half} : engine::Vector2{half, 0};
  // Angles run counter-clockwise: a vertical capsule draws its top from 0 to 180 and its bottom
  // from 180 to 360, a horizontal one its right end from -90 to 90 and then its left.
  const float firstCap = vertical ? 0.0f : -90.0f;  // the cap on the positive side of the axis
  for (int cap = 0; cap < 2; ++cap) {
    const engine::Vector2 centre = cap == 0 ? capsule.offset() + axis : capsule.offset() - axis;
    const float start = firstCap + 180.0f * static_cast<float>(cap);
    for (float a = 0; a < 180.0f; a += step) poly->AddPoint(OnCircle(centre, radius, start + a));
    // The step need not divide 180: at 14.4 the loop ends at 172.8. Adding the end explicitly puts
    // it on the tangent, which keeps the straight sides parallel to the axis.
    poly->AddPoint(OnCircle(centre, radius, start + 180.0f));
  }
  return poly;
}

// Keeps the chain's points in order; functions that treat the result as an outline also join its
// last point to the first.
Polygon2DPtr Polygon2D::CreateFromEdgeCollider(const engine::EdgeCollider2D& edge) {
  auto poly = std::make_shared<Polygon2D>();
  for (engine::Vector2 p : edge.points()) poly->AddPoint(p + edge.offset());
  return poly;
}

// The order of the checks decides when an object has several colliders: one with a box and a
// circle reports Box.
Polygon2D::ColliderType Polygon2D::GetColliderType(const engine::GameObject& gameObject) {
  if (gameObject.GetComponent<engine::EdgeCollider2D>()) return ColliderType::Edge;
  if (gameObject.GetComponent<engine::PolygonCollider2D>()) return ColliderType::Polygon;
  if (gameObject.GetComponent<engine::BoxCollider2D>()) return ColliderType::Box;
  if (gameObject.GetComponent<engine::CircleCollider2D>()) return ColliderType::Circle;
  if (gameObject.GetComponent<engine::CapsuleCollider2D>()) return ColliderType::Capsule;
  return ColliderType::None;
}

std::shared_ptr<engine::Mesh> Polygon2D::CreateMesh(engine::Vector2 UVScale, engine::Vector2 UVOffset,
                                                   Triangulation triangulation) {
  return PolygonTriangulator2D::Triangulate(*this, UVScale, UVOffset, triangulation);
}

std::shared_ptr<engine::Mesh> Polygon2D::CreateMesh(engine::GameObject& gameObject, engine::Vector2 UVScale,
                                                   engine::Vector2 UVOffset, Triangulation triangulation) {
  // An existing filter is reused and its mesh replaced, so repeated calls do not pile up
  // components.
  auto* filter = gameObject.GetComponent<engine::MeshFilter>();
  if (!filter) filter = gameObject.AddComponent<engine::MeshFilter>();
  filter->sharedMesh = CreateMesh(UVScale, UVOffset, triangulation);
  return filter->sharedMesh;
}

// Joins each point with a copy pushed along sunDirection and takes the convex hull of both sets,
// so notches are filled and holes ignored. A square from 0 to 1 pushed 3 to the right gives a hull
// from 0 to 4. The unpushed points are poly's own handles, so moving the shadow in place would
// move poly as well. Fewer than 2 points give an empty polygon.
Polygon2DPtr Polygon2D::GenerateShadow(const Polygon2D& poly, double sunDirection, double height) {
  Vector2DList candidates;
  candidates.reserve(poly.pointsList.size() * 2);
  for (const auto& p : poly.pointsList) {
    Vector2DPtr pushed = NewPoint(*p);
    pushed->Push(sunDirection, height);
    candidates.push_back(std::move(pushed));
    candidates.push_back(p);
  }
  Vector2DList hull = Math2D::GetConvexHull(candidates);
  // At height 0 (or a push shorter than the hull's collinear tolerance) a point and its pushed
  // copy both join the hull; a zero-length edge would cast a stray soft edge and fail the
  // triangulation, so consecutive points closer than this go.
  constexpr double kCoincident = 1e-6;
  auto close = [&](const Vector2DPtr& a, const Vector2DPtr& b) {
    return std::fabs(a->x - b->x) < kCoincident && std::fabs(a->y - b->y) < kCoincident;
  };
  // Each run of close points shrinks to its first. The last and first points are neighbours too,
  // which the loop after the copy handles, always leaving at least one point of a hull that had
  // any.
  Vector2DList kept;
  kept.reserve(hull.size());
  for (auto& p : hull)
    if (kept.empty() || !close(kept.back(), p)) kept.push_back(std::move(p));
  while (kept.size() > 1 && close(kept.back(), kept.front())) kept.pop_back();
  return std::make_shared<Polygon2D>(std::move(kept));
}
