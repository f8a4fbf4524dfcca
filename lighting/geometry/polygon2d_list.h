#pragma once
#include "lighting/geometry/polygon2d.h"

namespace engine {
class GameObject;
class PolygonCollider2D;
}  // namespace engine

// Polygons of an object's 2D collider.
class Polygon2DList {
 public:
  // The outlines of the first collider kind on the object (Polygon2D::GetColliderType), in the
  // object's local space. A polygon collider gives one polygon per path; a path lying inside
  // another path of the collider becomes a hole of it. Empty when there is no collider.
  static Polygon2DPtrList CreateFromObject(const engine::GameObject& sceneObject);

  // One polygon per path of a polygon collider, offset included.
  static Polygon2DPtrList CreateFromPolygonColliderToLocalSpace(const engine::PolygonCollider2D& collider);
  static Polygon2DPtrList CreateFromPolygonColliderToWorldSpace(const engine::PolygonCollider2D& collider);
};
