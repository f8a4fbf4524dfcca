/*
 * Turns an object's 2D collider into polygons. CreateFromObject asks Polygon2D::GetColliderType
 * which kind to read and passes box, circle, capsule and edge colliders to the matching Polygon2D
 * factory, giving a list of one. A polygon collider is read path by path instead, and WithHoles
 * then sorts its paths into outlines and holes. The world-space variant skips that sorting and
 * returns a flat list.
 */
#include "lighting/geometry/polygon2d_list.h"

#include "engine/core/game_object.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/capsule_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/edge_collider2d.h"
#include "engine/physics/polygon_collider2d.h"
#include "lighting/geometry/math2d.h"

Polygon2DPtrList Polygon2DList::CreateFromPolygonColliderToLocalSpace(const engine::PolygonCollider2D& collider) {
  Polygon2DPtrList polygons;
  for (int i = 0; i < collider.pathCount(); ++i) {
    auto poly = std::make_shared<Polygon2D>();
    // The offset is added before any transform, so in the world-space variant the object's
    // transform applies to it as well.
    for (engine::Vector2 p : collider.GetPath(i)) poly->AddPoint(p + collider.offset());
    polygons.push_back(std::move(poly));
  }
  return polygons;
}

Polygon2DPtrList Polygon2DList::CreateFromPolygonColliderToWorldSpace(const engine::PolygonCollider2D& collider) {
  Polygon2DPtrList polygons = CreateFromPolygonColliderToLocalSpace(collider);
  for (auto& poly : polygons) poly->ToWorldSpaceItself(*collider.transform());
  return polygons;
}

namespace {

// Paths that lie inside another path become that path's holes.
Polygon2DPtrList WithHoles(const Polygon2DPtrList& paths) {
  Polygon2DPtrList outlines;
  // A large square path with a small one inside it comes out as one polygon with one hole.
  for (const auto& path : paths) {
    Polygon2DPtr container;
    // Candidates come from the full input, and the first container in path order wins. A path of
    // fewer than 3 points encloses no area, so it cannot be a container.
    for (const auto& other : paths)
      if (other != path && other->pointsList.size() >= 3 && Math2D::PolyInPoly(*other, *path)) {
        container = other;
        break;
      }
    if (container) {
      container->AddHole(path);
    } else {
      outlines.push_back(path);
    }
  }
  return outlines;
}

}  // namespace

Polygon2DPtrList Polygon2DList::CreateFromObject(const engine::GameObject& sceneObject) {
  // GetColliderType has already found the component, so the cases dereference the result of
  // GetComponent directly.
  switch (Polygon2D::GetColliderType(sceneObject)) {
    case Polygon2D::ColliderType::Polygon:
      return WithHoles(CreateFromPolygonColliderToLocalSpace(*sceneObject.GetComponent<engine::PolygonCollider2D>()));
    case Polygon2D::ColliderType::Box:
      return {Polygon2D::CreateFromBoxCollider(*sceneObject.GetComponent<engine::BoxCollider2D>())};
    case Polygon2D::ColliderType::Circle:
      return {Polygon2D::CreateFromCircleCollider(*sceneObject.GetComponent<engine::CircleCollider2D>())};
    case Polygon2D::ColliderType::Capsule:
      return {Polygon2D::CreateFromCapsuleCollider(*sceneObject.GetComponent<engine::CapsuleCollider2D>())};
    case Polygon2D::ColliderType::Edge:
      return {Polygon2D::CreateFromEdgeCollider(*sceneObject.GetComponent<engine::EdgeCollider2D>())};
    case Polygon2D::ColliderType::None:
      break;
  }
  return {};
}
