/*
 * Builds a sprite's physics outlines and their triangulated mesh on first request and serves the
 * stored results afterwards. GetMesh depends on Get for its polygons, and the manager gives
 * callers with the same sprite one shared record, so that work happens once per sprite.
 */
#include "lighting/collider/custom_physics_shape.h"

#include <map>

#include "engine/render/sprite.h"

CustomPhysicsShape::CustomPhysicsShape(std::shared_ptr<engine::Sprite> sprite) : sprite_(std::move(sprite)) {}

const Polygon2DPtrList& CustomPhysicsShape::Get() {
  if (built_) return polygons_;
  // Set before the sprite is locked: if the sprite is already gone, the list stays empty for good
  // and is not tried again.
  built_ = true;
  if (auto sprite = sprite_.lock()) {
    for (const auto& path : sprite->physicsShape()) {
      auto polygon = std::make_shared<Polygon2D>();
      polygon->pointsList.reserve(path.size());
      for (engine::Vector2 p : path) polygon->AddPoint(p);
      polygons_.push_back(std::move(polygon));
    }
  }
  return polygons_;
}

std::shared_ptr<MeshObject> CustomPhysicsShape::GetMesh() {
  if (meshBuilt_) return mesh_;
  // Failure is remembered too: with no outline, or one under 3 points, later calls return the null
  // mesh_ at once.
  meshBuilt_ = true;
  const Polygon2DPtrList& polygons = Get();
  if (polygons.empty() || polygons.front()->pointsList.size() < 3) return nullptr;
  mesh_ = MeshObject::Triangulate(*polygons.front());
  return mesh_;
}

std::shared_ptr<CustomPhysicsShape> CustomPhysicsShapeManager::RequesCustomShape(const std::shared_ptr<engine::Sprite>& sprite) {
  if (!sprite) return nullptr;
  // Keyed by the sprite's instance id (never reused); records of sprites gone are dropped.
  static std::map<int, std::pair<std::weak_ptr<engine::Sprite>, std::shared_ptr<CustomPhysicsShape>>> shapes;
  // The record holds its sprite weakly, so the map does not keep sprites alive and this sweep can
  // find the dead ones.
  std::erase_if(shapes, [](const auto& entry) { return entry.second.first.expired(); });
  auto& entry = shapes[sprite->GetInstanceID()];
  if (!entry.second) entry = {sprite, std::make_shared<CustomPhysicsShape>(sprite)};
  return entry.second;
}
