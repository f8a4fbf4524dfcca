#pragma once
#include <memory>
#include <vector>

#include "engine/core/transform.h"
#include "lighting/geometry/triangulation.h"
#include "lighting/geometry/vector2d.h"

namespace engine {
class BoxCollider2D;
class CapsuleCollider2D;
class CircleCollider2D;
class EdgeCollider2D;
class GameObject;
class Mesh;
}  // namespace engine

class Polygon2D;
using Polygon2DPtr = std::shared_ptr<Polygon2D>;
using Polygon2DPtrList = std::vector<Polygon2DPtr>;

// An outline with holes. Polygons are handled through shared handles; a polygon made from
// another one or from a point list refers to the same point objects.
class Polygon2D {
 public:
  enum class ColliderType { Polygon = 0, Box = 1, Circle = 2, Capsule = 3, Edge = 4, None = 5 };

  Vector2DList pointsList;
  Polygon2DPtrList holesList;
  static int defaultCircleVerticesCount;

  Polygon2D() = default;
  explicit Polygon2D(Vector2DList points) : pointsList(std::move(points)) {}

  void AddPoint(Vector2DPtr point) { pointsList.push_back(std::move(point)); }
  void AddPoint(engine::Vector2 point) { pointsList.push_back(std::make_shared<Vector2D>(point)); }
  void AddPoint(float x, float y) { pointsList.push_back(NewPoint(x, y)); }
  void AddPoints(const Vector2DList& points);
  void AddHole(Polygon2DPtr poly) { holesList.push_back(std::move(poly)); }

  // New points of the same values; the copy has no holes.
  Polygon2DPtr Copy() const;

  Polygon2DPtr ToWorldSpace(const engine::Transform& transform) const;
  void ToWorldSpaceItself(const engine::Transform& transform);
  Polygon2DPtr ToLocalSpace(const engine::Transform& transform) const;

  Polygon2DPtr ToOffset(const Vector2D& pos) const;
  void ToOffsetItself(const Vector2D& pos);

  // Scales the outline about center, in polar form; holes are left alone.
  Polygon2DPtr ToScale(engine::Vector2 scale, const Vector2D& center = {}) const;
  void ToScaleItself(engine::Vector2 scale, const Vector2D& center = {});
  // Rotates the outline and its holes about center by rotation radians.
  Polygon2DPtr ToRotation(double rotation, const Vector2D& center = {}) const;
  void ToRotationItself(double rotation, const Vector2D& center = {});

  bool PointInPoly(const Vector2D& point) const;
  // The hole that contains the point, or none.
  Polygon2DPtr PointInHole(const Vector2D& point) const;
  bool PolyInPoly(const Polygon2D& poly) const;

  bool IsClockwise() const;
  // Makes the outline and every hole run clockwise.
  void Normalize();
  double GetArea() const;

  static Polygon2DPtr CreateRect(engine::Vector2 size);
  static Polygon2DPtr CreateIsometric(engine::Vector2 size);

  // Outlines of 2D colliders in the collider's local space, offset included. A points count
  // below 1 means defaultCircleVerticesCount.
  static Polygon2DPtr CreateFromBoxCollider(const engine::BoxCollider2D& box);
  static Polygon2DPtr CreateFromCircleCollider(const engine::CircleCollider2D& circle, int pointsCount = 0);
  static Polygon2DPtr CreateFromCapsuleCollider(const engine::CapsuleCollider2D& capsule, int pointsCount = 0);
  static Polygon2DPtr CreateFromEdgeCollider(const engine::EdgeCollider2D& edge);
  // The first collider kind on the object, tested in the order edge, polygon, box, circle, capsule.
  static ColliderType GetColliderType(const engine::GameObject& gameObject);

  // Triangulates this polygon (the advanced path normalizes it first).
  std::shared_ptr<engine::Mesh> CreateMesh(engine::Vector2 UVScale, engine::Vector2 UVOffset,
                                           Triangulation triangulation = Triangulation::Advanced);
  // The same, and the mesh becomes the one of the object's mesh filter (added when missing).
  std::shared_ptr<engine::Mesh> CreateMesh(engine::GameObject& gameObject, engine::Vector2 UVScale,
                                           engine::Vector2 UVOffset,
                                           Triangulation triangulation = Triangulation::Advanced);

  // The convex hull of the outline together with its copy pushed height along sunDirection.
  static Polygon2DPtr GenerateShadow(const Polygon2D& poly, double sunDirection, double height);

 private:
  // New points and new holes of the same values.
  Polygon2DPtr CopyWithHoles() const;
  // Applies a matrix to every point of the outline and the holes, in single precision.
  void TransformItself(const engine::Matrix4x4& matrix);
  Polygon2DPtr Transformed(const engine::Matrix4x4& matrix) const;
  // Sum of (x2 - x1)(y2 + y1) over the closed outline: twice the signed area, clockwise > 0.
  double ShoelaceSum() const;
};
