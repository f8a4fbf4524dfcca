/*
 * Builds and caches the geometry that lights use for an object: local polygons, their world
 * versions, edge lists, and triangles for masks. Requests are routed by collider type for shadows
 * and by mask type for masks, each to its own LightingShape record. Data flows from the physics
 * collider, sprite outline or mesh to local form and then through the transform to world form. A
 * current world result is returned as it is, even if another transform is passed, so ResetWorld
 * must follow each move and ResetLocal each change of the source. The separate cache pointers let
 * a later build overwrite old objects instead of allocating new ones.
 */
#include "lighting/collider/lighting_collider_shape.h"

#include <algorithm>
#include <cmath>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite.h"
#include "lighting/collider/lighting_collider_2d.h"
#include "lighting/debug/lighting_debug.h"
#include "lighting/geometry/polygon2d_list.h"
#include "lighting/geometry/virtual_sprite_renderer.h"

namespace {

// Same number of polygons, and of points (and holes) in each.
bool SameStructure(const Polygon2D& a, const Polygon2D& b) {
  // CopyPoints indexes both polygons without bounds checks, so it may run only after this
  // comparison has succeeded, holes included.
  if (a.pointsList.size() != b.pointsList.size() || a.holesList.size() != b.holesList.size()) return false;
  for (std::size_t i = 0; i < a.holesList.size(); ++i)
    if (!SameStructure(*a.holesList[i], *b.holesList[i])) return false;
  return true;
}

bool SameStructure(const Polygon2DPtrList& a, const Polygon2DPtrList& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (!SameStructure(*a[i], *b[i])) return false;
  return true;
}

// Copies the coordinates of from into the points of to (same structure).
void CopyPoints(const Polygon2D& from, Polygon2D& to) {
  // Sets coordinates inside the existing point objects, so edge lists that refer to those points
  // follow along.
  for (std::size_t j = 0; j < from.pointsList.size(); ++j) to.pointsList[j]->Set(*from.pointsList[j]);
  for (std::size_t h = 0; h < from.holesList.size(); ++h) CopyPoints(*from.holesList[h], *to.holesList[h]);
}

// A sprite outline shown flipped is mirrored about the sprite's origin.
void Mirror(Polygon2D& polygon, const VirtualSpriteRenderer* renderer) {
  if (!renderer || (!renderer->flipX && !renderer->flipY)) return;
  // Must run on local coordinates, before the transform is applied: flipX turns (2, 1) into (-2,
  // 1) about the sprite's own origin, not the world's.
  polygon.ToScaleItself({renderer->flipX ? -1.0f : 1.0f, renderer->flipY ? -1.0f : 1.0f});
}

}  // namespace

// The renderer matters only to the sprite outline. A null result means the type has no polygons,
// while a type with missing source data gives an empty list, so callers have to handle both.
const Polygon2DPtrList* LightingColliderShape::GetPolygons_World_ColliderType(const engine::Transform& t,
                                                                             const VirtualSpriteRenderer* renderer) {
  switch (colliderType) {
    case ColliderType::Collider: return &GetPolygons_Collider_World(t);
    case ColliderType::SpriteCustomPhysicsShape: return &GetPolygons_Shape_World(t, renderer);
    case ColliderType::Mesh: return &GetPolygons_Mesh_World(t);
    case ColliderType::SkinnedMesh: return &GetPolygons_SkinnedMesh_World(t);
    case ColliderType::None: return nullptr;
  }
  return nullptr;
}

const Pair2DListList* LightingColliderShape::GetPolygons_Pair_World_ColliderType(const engine::Transform& t,
                                                                                const VirtualSpriteRenderer* renderer) {
  switch (colliderType) {
    case ColliderType::Collider: return &GetPolygons_Pair_Collider_World(t);
    case ColliderType::SpriteCustomPhysicsShape: return &GetPolygons_Pair_Shape_World(t, renderer);
    // Mesh types have polygons but no edge lists, so they give null here as None does.
    default: return nullptr;
  }
}

const Polygon2DPtrList* LightingColliderShape::GetPolygons_Local_ColliderType(const engine::Transform& t) {
  switch (colliderType) {
    case ColliderType::Collider: return &GetPolygons_Collider_Local(t);
    case ColliderType::SpriteCustomPhysicsShape: return &GetPolygons_Shape_Local();
    default: return nullptr;
  }
}

// Chosen by mask type, not collider type, so an object can cast from one shape and be masked by
// another. Null covers the types that have no triangles, such as a plain sprite.
const MeshVertices* LightingColliderShape::GetMesh_Vertices_MaskType(const engine::Transform& t) {
  switch (maskType) {
    case MaskType::Collider: return &GetMesh_Vertices_Collider(t);
    case MaskType::SpriteCustomPhysicsShape: return &GetMesh_Vertices_Shape(t);
    case MaskType::Mesh: return &GetMesh_Vertices_Mesh(t);
    case MaskType::SkinnedMesh: return &GetMesh_Vertices_SkinnedMesh(t);
    default: return nullptr;
  }
}

// Gives the largest distance from the local origin to a point of the first polygon: points (3, 4)
// and (1, 0) give 5. A negative stored value means not measured yet.
float LightingColliderShape::LocalDistance(LightingShape& s, const Polygon2DPtrList& local) {
  if (s.meshDistance >= 0) return s.meshDistance;
  // Stored before the empty check, so an empty shape is remembered as 0 and not measured again.
  s.meshDistance = 0;
  if (local.empty()) return 0;
  double farthest = 0;
  for (const auto& p : local.front()->pointsList) farthest = std::max(farthest, std::hypot(p->x, p->y));
  s.meshDistance = static_cast<float>(farthest);
  return s.meshDistance;
}

float LightingColliderShape::GetFrustumDistance(const engine::Transform& t) {
  const engine::Vector3 scale = t.localScale();
  // The larger axis keeps the bounding circle large enough under uneven scaling, and the absolute
  // value handles mirrored objects: a distance of 5 with scale (2, -3) gives 15.
  const float s = std::max(std::fabs(scale.x), std::fabs(scale.y));
  switch (colliderType) {
    case ColliderType::Collider: return s * LocalDistance(colliderShape, GetPolygons_Collider_Local(t));
    case ColliderType::SpriteCustomPhysicsShape: return s * LocalDistance(spriteShape, GetPolygons_Shape_Local());
    // Meshes are not measured; they and None use this fixed distance, whatever their scale.
    default: return 1000;
  }
}

// Only reads what LocalDistance stored, so it needs no transform and triggers no build.
float LightingColliderShape::GetFrustumDistanceSet() const {
  switch (colliderType) {
    case ColliderType::Collider: return colliderShape.meshDistance;
    case ColliderType::SpriteCustomPhysicsShape: return spriteShape.meshDistance;
    default: return 1000;
  }
}

const Polygon2DPtrList& LightingColliderShape::GetPolygons_Collider_Local(const engine::Transform& t) {
  LightingShape& s = colliderShape;
  // An empty result is cached as well, so the warning below appears once per build and not on
  // every call.
  if (s.polygons_local) return *s.polygons_local;
  ++LightingDebug::ShadowColliderTotalGenerationsLocal_collider;
  s.polygons_local = std::make_shared<Polygon2DPtrList>(Polygon2DList::CreateFromObject(*t.gameObject()));
  // Taken afresh each build: the object may have swapped its edge collider for another kind.
  s.edgeCollider2D = Polygon2D::GetColliderType(*t.gameObject()) == Polygon2D::ColliderType::Edge;
  if (s.polygons_local->empty())
    engine::Debug::LogWarning("Diziva2D: LightingCollider2D object is missing Collider2D Component", t.gameObject());
  return *s.polygons_local;
}

const Polygon2DPtrList& LightingColliderShape::GetPolygons_Shape_Local() {
  LightingShape& s = spriteShape;
  if (s.polygons_local) return *s.polygons_local;
  ++LightingDebug::ShadowColliderTotalGenerationsLocal_shape;
  s.polygons_local = std::make_shared<Polygon2DPtrList>();
  s.edgeCollider2D = false;
  if (!customPhysicsShape) {
    // Without a sprite the empty list stays cached until ResetLocal, so a sprite assigned later
    // shows up only after that reset.
    if (!originalSprite) return *s.polygons_local;
    GetPhysicsShape();
  }
  if (customPhysicsShape) *s.polygons_local = customPhysicsShape->Get();
  return *s.polygons_local;
}

// Three outcomes, cheapest first: the current polygons as they are, the cached ones rewritten for
// the new placement, or a fresh set when the number of polygons, points or holes changed.
const Polygon2DPtrList& LightingColliderShape::WorldPolygons(LightingShape& s, const Polygon2DPtrList& local,
                                                             const engine::Transform& t, bool sprite,
                                                             const VirtualSpriteRenderer* renderer) {
  if (s.polygons_world) return *s.polygons_world;
  if (s.polygons_world_cache && SameStructure(*s.polygons_world_cache, local)) {
    ++(sprite ? LightingDebug::ShadowColliderTotalGenerationsWorld_shape_re
               : LightingDebug::ShadowColliderTotalGenerationsWorld_collider_re);
    // Reusing the same point objects saves allocations and keeps the cached edge lists usable.
    s.polygons_world = s.polygons_world_cache;
    for (std::size_t i = 0; i < local.size(); ++i) {
      Polygon2D& world = *(*s.polygons_world)[i];
      // The order is fixed: fresh local coordinates first, because the old ones are already in
      // world space, then the flip, then the transform.
      CopyPoints(*local[i], world);
      if (sprite) Mirror(world, renderer);
      world.ToWorldSpaceItself(t);
    }
    return *s.polygons_world;
  }
  // A new structure: the old edge lists refer to the old points, so they go too.
  s.polygons_world_cache.reset();
  s.polygons_world_pair_cache.reset();
  s.polygons_world_pair.reset();
  ++(sprite ? LightingDebug::ShadowColliderTotalGenerationsWorld_shape
            : LightingDebug::ShadowColliderTotalGenerationsWorld_collider);
  s.polygons_world = std::make_shared<Polygon2DPtrList>();
  s.polygons_world->reserve(local.size());
  for (const auto& polygon : local) {
    if (!sprite) {
      s.polygons_world->push_back(polygon->ToWorldSpace(t));
      continue;
    }
    // Mirroring and placing change points in place, so they work on a copy; done on the local
    // polygon, they would pile up with each rebuild.
    Polygon2DPtr copy = polygon->Copy();
    Mirror(*copy, renderer);
    copy->ToWorldSpaceItself(t);
    s.polygons_world->push_back(std::move(copy));
  }
  // Both pointers share one list, so after polygons_world is dropped the next build still finds
  // these polygons to rewrite.
  s.polygons_world_cache = s.polygons_world;
  return *s.polygons_world;
}

const Polygon2DPtrList& LightingColliderShape::GetPolygons_Collider_World(const engine::Transform& t) {
  return WorldPolygons(colliderShape, GetPolygons_Collider_Local(t), t, false, nullptr);
}

const Polygon2DPtrList& LightingColliderShape::GetPolygons_Shape_World(const engine::Transform& t,
                                                                       const VirtualSpriteRenderer* renderer) {
  return WorldPolygons(spriteShape, GetPolygons_Shape_Local(), t, true, renderer);
}

// Expects polygons_world to be set, so callers bring the polygons up to date first.
const Pair2DListList& LightingColliderShape::WorldPairs(LightingShape& s, bool connect) {
  if (s.polygons_world_pair) return *s.polygons_world_pair;
  // The cached edges need no rebuild: they refer to points that WorldPolygons has just rewritten,
  // and it discards this cache whenever it creates new points.
  if (s.polygons_world_pair_cache) {
    s.polygons_world_pair = s.polygons_world_pair_cache;
    return *s.polygons_world_pair;
  }
  ++LightingDebug::ShadowColliderTotalGenerationsWorld_collider_pair;
  s.polygons_world_pair = std::make_shared<Pair2DListList>();
  s.polygons_world_pair->reserve(s.polygons_world->size());
  for (const auto& polygon : *s.polygons_world) s.polygons_world_pair->push_back(Pair2D::GetList(polygon->pointsList, connect));
  s.polygons_world_pair_cache = s.polygons_world_pair;
  return *s.polygons_world_pair;
}

// The world polygons are brought up to date first, so the edges never show an old placement.
const Pair2DListList& LightingColliderShape::GetPolygons_Pair_Collider_World(const engine::Transform& t) {
  GetPolygons_Collider_World(t);
  // An edge collider is an open line, so its last point must not be joined to its first.
  return WorldPairs(colliderShape, !colliderShape.edgeCollider2D);
}

const Pair2DListList& LightingColliderShape::GetPolygons_Pair_Shape_World(const engine::Transform& t,
                                                                          const VirtualSpriteRenderer* renderer) {
  GetPolygons_Shape_World(t, renderer);
  return WorldPairs(spriteShape, true);
}

std::shared_ptr<MeshObject> LightingColliderShape::GetMesh_Collider(const engine::Transform& t) {
  LightingShape& s = colliderShape;
  // A failed triangulation is remembered, so the work is not repeated on every call.
  if (s.mesh || s.meshFailed) return s.mesh;
  const Polygon2DPtrList& local = GetPolygons_Collider_Local(t);
  // Fewer than three points make no triangle. This is not marked as a failure, so the polygon is
  // looked at again on the next call.
  if (local.empty() || local.front()->pointsList.size() < 3) return nullptr;
  s.mesh = MeshObject::Triangulate(*local.front());
  s.meshFailed = !s.mesh;
  return s.mesh;
}

std::shared_ptr<MeshObject> LightingColliderShape::GetMesh_Shape() {
  LightingShape& s = spriteShape;
  if (s.mesh || s.meshFailed) return s.mesh;
  const Polygon2DPtrList& local = GetPolygons_Shape_Local();
  if (local.empty() || local.front()->pointsList.size() < 3) return nullptr;
  ++LightingDebug::ConvexHullGenerations;
  auto physicsShape = GetPhysicsShape();
  // The mesh comes from the physics shape instead of being triangulated here.
  s.mesh = physicsShape ? physicsShape->GetMesh() : nullptr;
  s.meshFailed = !s.mesh;
  return s.mesh;
}

std::shared_ptr<CustomPhysicsShape> LightingColliderShape::GetPhysicsShape() {
  // Requested on first need and then held; ResetLocal lets go of it, so the next request uses the
  // sprite set at that time.
  if (!customPhysicsShape && originalSprite) customPhysicsShape = CustomPhysicsShapeManager::RequesCustomShape(originalSprite);
  return customPhysicsShape;
}

void LightingColliderShape::SetLightingCollider2D(LightingCollider2D* id) { lightingCollider2D = id; }


bool LightingColliderShape::IsEdgeCollider() const {
  return colliderType == ColliderType::Collider && colliderShape.edgeCollider2D;
}

const MeshVertices& LightingColliderShape::WorldTriangles(LightingShape& s, const std::shared_ptr<MeshObject>& mesh,
                                                          const engine::Transform& t, bool withUV) {
  if (s.mesh_vertices) return *s.mesh_vertices;
  if (!mesh) {
    // The empty list becomes the current result but not the cache, so triangles cached earlier
    // remain available once a mesh is there again.
    s.mesh_vertices = std::make_shared<MeshVertices>();
    return *s.mesh_vertices;
  }
  // veclist has one entry per triangle, so an equal count means the cached entries can be
  // overwritten in place. This path returns before the texture coordinates are added.
  if (s.mesh_vertices_cache && static_cast<int>(s.mesh_vertices_cache->veclist.size()) == mesh->TriangleCount()) {
    s.mesh_vertices = s.mesh_vertices_cache;
    Helper::MeshToVerticesCached(*s.mesh_vertices, *mesh, t);
    return *s.mesh_vertices;
  }
  s.mesh_vertices = std::make_shared<MeshVertices>();
  Helper::MeshToVertices(*s.mesh_vertices, *mesh, t);
  if (withUV) {
    const auto& uv = mesh->uv;
    const auto& index = mesh->triangles;
    s.mesh_vertices->uvList.reserve(s.mesh_vertices->veclist.size());
    // Entry k takes the three corners of triangle k: triangle 2 reads indices 6, 7 and 8. The mesh
    // must have a texture coordinate for each vertex its triangles name.
    for (std::size_t k = 0; k < s.mesh_vertices->veclist.size(); ++k)
      s.mesh_vertices->uvList.push_back({uv[index[3 * k]], uv[index[3 * k + 1]], uv[index[3 * k + 2]]});
  }
  s.mesh_vertices_cache = s.mesh_vertices;
  return *s.mesh_vertices;
}

const MeshVertices& LightingColliderShape::GetMesh_Vertices_Collider(const engine::Transform& t) {
  return WorldTriangles(colliderShape, GetMesh_Collider(t), t);
}

const MeshVertices& LightingColliderShape::GetMesh_Vertices_Shape(const engine::Transform& t) {
  return WorldTriangles(spriteShape, GetMesh_Shape(), t);
}

std::shared_ptr<MeshObject> LightingColliderShape::CopyMesh(LightingShape& s, const std::shared_ptr<engine::Mesh>& mesh) {
  // The first mesh found is kept for as long as the record holds it. A missing one is not
  // remembered, so it is tried again on the next call.
  if (!s.mesh && mesh) s.mesh = std::make_shared<MeshObject>(mesh);
  return s.mesh;
}

std::shared_ptr<MeshObject> LightingColliderShape::GetMesh_Mesh() {
  // A missing owner, filter or mesh each ends in a null source, which the builders turn into empty
  // geometry.
  const LightingCollider2D* owner = lightingCollider2D.get();
  const engine::MeshFilter* filter = owner ? owner->meshFilter.get() : nullptr;
  return CopyMesh(meshShape, filter ? filter->sharedMesh : nullptr);
}

std::shared_ptr<MeshObject> LightingColliderShape::GetMesh_SkinnedMesh() {
  const LightingCollider2D* owner = lightingCollider2D.get();
  const engine::SkinnedMeshRenderer* renderer = owner ? owner->skinnedMeshRenderer.get() : nullptr;
  return CopyMesh(skinnedMeshShape, renderer ? renderer->sharedMesh : nullptr);
}

// Turns each triangle into a three-point polygon of its own. The polygon objects are reused while
// the triangle count stays the same, and only their coordinates are rewritten.
const Polygon2DPtrList& LightingColliderShape::MeshPolygons(LightingShape& s, const std::shared_ptr<MeshObject>& mesh,
                                                            const engine::Transform& t) {
  if (s.polygons_world) return *s.polygons_world;
  const int count = mesh ? mesh->TriangleCount() : 0;
  if (!s.polygons_world_cache || static_cast<int>(s.polygons_world_cache->size()) != count) {
    s.polygons_world_cache = std::make_shared<Polygon2DPtrList>();
    s.polygons_world_cache->reserve(count);
    for (int k = 0; k < count; ++k) {
      auto triangle = std::make_shared<Polygon2D>();
      // Placeholder corners; the loop at the end sets their real positions, for new and reused
      // triangles alike.
      for (int corner = 0; corner < 3; ++corner) triangle->AddPoint(engine::Vector2{0, 0});
      s.polygons_world_cache->push_back(std::move(triangle));
    }
  }
  s.polygons_world = s.polygons_world_cache;
  if (count == 0) return *s.polygons_world;
  const engine::Matrix4x4 matrix = t.localToWorldMatrix();
  for (int k = 0; k < count; ++k) {
    Vector2DList& points = (*s.polygons_world)[k]->pointsList;
    for (int corner = 0; corner < 3; ++corner) {
      // Corner 1 of triangle 2 is read through triangles[7]. The full 3D transform is applied
      // before z is dropped, so a tilted mesh is flattened as seen from above.
      const engine::Vector3 p = matrix.MultiplyPoint3x4(mesh->vertices[mesh->triangles[3 * k + corner]]);
      points[corner]->Set(p.x, p.y);
    }
  }
  return *s.polygons_world;
}

const Polygon2DPtrList& LightingColliderShape::GetPolygons_Mesh_World(const engine::Transform& t) {
  return MeshPolygons(meshShape, GetMesh_Mesh(), t);
}

const Polygon2DPtrList& LightingColliderShape::GetPolygons_SkinnedMesh_World(const engine::Transform& t) {
  return MeshPolygons(skinnedMeshShape, GetMesh_SkinnedMesh(), t);
}

const MeshVertices& LightingColliderShape::GetMesh_Vertices_Mesh(const engine::Transform& t) {
  // Texture coordinates are requested because a mesh mask is drawn with its renderer's texture.
  return WorldTriangles(meshShape, GetMesh_Mesh(), t, true);
}

const MeshVertices& LightingColliderShape::GetMesh_Vertices_SkinnedMesh(const engine::Transform& t) {
  return WorldTriangles(skinnedMeshShape, GetMesh_SkinnedMesh(), t, true);
}

void LightingColliderShape::ResetWorld() {
  colliderShape.ResetWorld();
  spriteShape.ResetWorld();
  meshShape.ResetWorld();
  skinnedMeshShape.ResetWorld();
}

void LightingColliderShape::ResetLocal() {
  colliderShape.ResetLocal();
  spriteShape.ResetLocal();
  // Dropped along with the outline, otherwise the next build would take its polygons from the
  // previous sprite's physics shape.
  customPhysicsShape.reset();
  // World geometry is derived from the local form, so it cannot outlive it.
  ResetWorld();
}
