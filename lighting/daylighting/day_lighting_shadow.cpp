/*
 * Builds the sun shadows of sprites and caches them per sprite, then per whole height.
 * RequestShape finds or makes the sprite's entry, RequestHeight finds or makes the shadow in it,
 * and Update fills that shadow for one sun direction. RequestHeight also hands over the sprite,
 * which Update needs to look up the outlines, so it has to come first.
 */
#include "lighting/daylighting/day_lighting_shadow.h"

#include <cmath>

#include "engine/core/debug.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "lighting/collider/custom_physics_shape.h"
#include "lighting/debug/lighting_debug.h"

namespace {

// Shapes by the sprite's instance id (never reused), each holding its sprite weakly.
std::map<int, std::shared_ptr<DayLightingShadowShape>>& Shapes() {
  static std::map<int, std::shared_ptr<DayLightingShadowShape>> shapes;
  return shapes;
}

// Made for this sprite as it is: the sprite lives and shows the texture it had then.
bool Current(const DayLightingShadowShape& shape) {
  // The lock keeps the sprite alive during the comparison. A sprite that now shows another texture
  // fails the test, so its shadow is made anew.
  const auto sprite = shape.sprite.lock();
  return sprite && shape.texture.lock() == sprite->texture();
}

}  // namespace

void DayLightingShadowHeight::Update(float direction) {
  // The flag is needed because sunDirection starts at 0: without it a first request for direction
  // 0 would pass for done.
  if (generated_ && sunDirection == direction) return;
  generated_ = true;
  sunDirection = direction;
  polygons.clear();
  polygonsPairs.clear();
  meshes.clear();
  meshVertices.clear();
  meshTriangles.clear();
  const auto& physicsShape = GetPhysicsShape();
  if (!physicsShape) return;
  for (const auto& outline : physicsShape->Get()) {
    if (outline->pointsList.size() < 2) continue;
    // Degrees become radians here: 90 gives about 1.5708.
    Polygon2DPtr shadow = Polygon2D::GenerateShadow(*outline, direction * 0.017453292f, height);
    // A hull of fewer than three points encloses no area, as when a two-point outline lies along
    // the sun direction.
    if (shadow->pointsList.size() < 3) continue;
    // The corner pairs and the mesh are read from the hull before it is moved into polygons.
    polygonsPairs.push_back(DoublePair2D::GetList(shadow->pointsList, true));
    meshes.push_back(MeshObject::Triangulate(*shadow));
    polygons.push_back(std::move(shadow));
    ++LightingDebug::ConvexHullGenerations;
  }
  for (const auto& mesh : meshes) {
    if (!mesh) continue;
    // Indices count from the start of their own mesh, so they are shifted by the vertices already
    // collected. After a first mesh of 4 vertices, index 2 of the second becomes 6.
    const int base = static_cast<int>(meshVertices.size());
    for (const engine::Vector3& v : mesh->vertices) meshVertices.emplace_back(v.x, v.y);
    for (int index : mesh->triangles) meshTriangles.push_back(base + index);
  }
}

const std::shared_ptr<CustomPhysicsShape>& DayLightingShadowHeight::GetPhysicsShape() {
  // Looked up once and then kept. If the sprite is already gone the result is an empty pointer,
  // which callers must test.
  if (!customPhysicsShape) {
    if (auto sprite = originalSprite.lock()) customPhysicsShape = CustomPhysicsShapeManager::RequesCustomShape(sprite);
  }
  return customPhysicsShape;
}

void DayLightingShadowHeight::SetOriginalSprite(const std::shared_ptr<engine::Sprite>& sprite) {
  originalSprite = sprite;
}

DayLightingShadowShape::DayLightingShadowShape(const std::shared_ptr<engine::Sprite>& sprite)
    : sprite(sprite), texture(sprite ? sprite->texture() : nullptr) {}

std::shared_ptr<DayLightingShadowShape> DayLightingShadowShape::RequestShape(
    const std::shared_ptr<engine::Sprite>& sprite) {
  if (!sprite) {
    engine::Debug::Log("Sprite is Null");
    return nullptr;
  }
  auto& shapes = Shapes();
  const auto found = shapes.find(sprite->GetInstanceID());
  if (found != shapes.end() && Current(*found->second)) return found->second;
  // A new entry: shapes whose sprite or texture is gone go first.
  std::erase_if(shapes, [](const auto& entry) { return !Current(*entry.second); });
  auto shape = std::make_shared<DayLightingShadowShape>(sprite);
  // A holder of a dropped shape keeps it alive through its own pointer, but later requests get
  // this one.
  shapes[sprite->GetInstanceID()] = shape;
  return shape;
}

const std::shared_ptr<DayLightingShadowHeight>& DayLightingShadowShape::RequestHeight(int height) {
  auto& entry = dictionary_heights[height];
  if (!entry) entry = std::make_shared<DayLightingShadowHeight>(height);
  entry->SetOriginalSprite(sprite.lock());
  return entry;
}

void DayLightingShadowShape::Clear() { Shapes().clear(); }

int DayLightingShadowShape::WholeHeight(float height) {
  if (!(height > 0)) return 0;
  // The clamp comes before the cast, since converting a float outside the range of int is
  // undefined. 2.9 gives 2, 0.5 gives 0 and 20000 gives 10000.
  return static_cast<int>(std::fmin(height, kMaxHeight));
}
