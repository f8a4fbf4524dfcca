#pragma once
#include <memory>

#include "engine/core/object.h"
#include "engine/render/sprite.h"
#include "lighting/collider/custom_physics_shape.h"
#include "lighting/collider/lighting_shape.h"

namespace engine {
class Transform;
}  // namespace engine
class LightingCollider2D;
class VirtualSpriteRenderer;

// Where an object's shadow polygons come from.
enum class ColliderType { None = 0, Collider = 1, SpriteCustomPhysicsShape = 2, Mesh = 3, SkinnedMesh = 4 };
// What an object's mask draws.
enum class MaskType { None = 0, Sprite = 1, Collider = 2, SpriteCustomPhysicsShape = 3, Mesh = 4, SkinnedMesh = 5 };

// The geometry a light-blocking object shows the lighting passes at its current placement:
// world polygons, their edge lists, mask triangles and a bounding distance. Built lazily from
// the source chosen by colliderType (the object's 2D colliders or its sprite's outline), kept
// in LightingShape caches and rewritten in place after a move.
class LightingColliderShape {
 public:
  ColliderType colliderType = ColliderType::Collider;
  MaskType maskType = MaskType::Sprite;
  LightingShape colliderShape;
  LightingShape spriteShape;
  LightingShape meshShape;
  LightingShape skinnedMeshShape;
  std::shared_ptr<CustomPhysicsShape> customPhysicsShape;
  engine::Ref<LightingCollider2D> lightingCollider2D;
  std::shared_ptr<engine::Sprite> originalSprite;
  std::shared_ptr<engine::Sprite> atlasSprite;  // its page may have been replaced since

  // Nulls mean none: no polygons for this source or type.
  const Polygon2DPtrList* GetPolygons_World_ColliderType(const engine::Transform& t,
                                                         const VirtualSpriteRenderer* virtualSpriteRenderer);
  const Pair2DListList* GetPolygons_Pair_World_ColliderType(const engine::Transform& t,
                                                            const VirtualSpriteRenderer* spriteRenderer);
  const Polygon2DPtrList* GetPolygons_Local_ColliderType(const engine::Transform& t);
  const MeshVertices* GetMesh_Vertices_MaskType(const engine::Transform& t);

  // Bounding distance in world units: the largest of |local scale| times the local distance.
  float GetFrustumDistance(const engine::Transform& t);
  // The last local bounding distance of the current source, without computing it.
  float GetFrustumDistanceSet() const;

  std::shared_ptr<MeshObject> GetMesh_Collider(const engine::Transform& t);
  std::shared_ptr<MeshObject> GetMesh_Shape();
  std::shared_ptr<CustomPhysicsShape> GetPhysicsShape();
  bool IsEdgeCollider() const;

  void ResetWorld();
  void ResetLocal();

  void SetLightingCollider2D(LightingCollider2D* id);
  const std::shared_ptr<engine::Sprite>& GetOriginalSprite() const { return originalSprite; }
  void SetOriginalSprite(std::shared_ptr<engine::Sprite> sprite) { originalSprite = std::move(sprite); }
  const std::shared_ptr<engine::Sprite>& GetAtlasSprite() const { return atlasSprite; }
  void SetAtlasSprite(std::shared_ptr<engine::Sprite> sprite) { atlasSprite = std::move(sprite); }

  // The per-source builders.
  const Polygon2DPtrList& GetPolygons_Collider_Local(const engine::Transform& t);
  const Polygon2DPtrList& GetPolygons_Shape_Local();
  const Polygon2DPtrList& GetPolygons_Collider_World(const engine::Transform& t);
  const Polygon2DPtrList& GetPolygons_Shape_World(const engine::Transform& t,
                                                  const VirtualSpriteRenderer* virtualSpriteRenderer);
  const Pair2DListList& GetPolygons_Pair_Collider_World(const engine::Transform& t);
  const Pair2DListList& GetPolygons_Pair_Shape_World(const engine::Transform& t,
                                                     const VirtualSpriteRenderer* spriteRenderer);
  const MeshVertices& GetMesh_Vertices_Collider(const engine::Transform& t);
  const MeshVertices& GetMesh_Vertices_Shape(const engine::Transform& t);

  // The mesh sources: the owner's mesh filter mesh, or its skinned mesh renderer's shared mesh
  // as stored (the skinning is not applied). Copied on first use and kept for the component's
  // life; none without that component or mesh. Each triangle becomes a world polygon of three
  // points; the mask triangles carry the mesh's texture coordinates.
  std::shared_ptr<MeshObject> GetMesh_Mesh();
  std::shared_ptr<MeshObject> GetMesh_SkinnedMesh();
  const Polygon2DPtrList& GetPolygons_Mesh_World(const engine::Transform& t);
  const Polygon2DPtrList& GetPolygons_SkinnedMesh_World(const engine::Transform& t);
  const MeshVertices& GetMesh_Vertices_Mesh(const engine::Transform& t);
  const MeshVertices& GetMesh_Vertices_SkinnedMesh(const engine::Transform& t);

 private:
  // World polygons of one source from its local ones, reusing the cache when it matches.
  const Polygon2DPtrList& WorldPolygons(LightingShape& s, const Polygon2DPtrList& local,
                                        const engine::Transform& t, bool sprite,
                                        const VirtualSpriteRenderer* renderer);
  const Pair2DListList& WorldPairs(LightingShape& s, bool connect);
  // withUV: the entries get the mesh's texture coordinates too (mesh sources).
  const MeshVertices& WorldTriangles(LightingShape& s, const std::shared_ptr<MeshObject>& mesh,
                                     const engine::Transform& t, bool withUV = false);
  // One three-point world polygon per triangle of the mesh, rewritten in place after a move.
  static const Polygon2DPtrList& MeshPolygons(LightingShape& s, const std::shared_ptr<MeshObject>& mesh,
                                              const engine::Transform& t);
  // The mesh of a source, copied once from the engine mesh.
  static std::shared_ptr<MeshObject> CopyMesh(LightingShape& s, const std::shared_ptr<engine::Mesh>& mesh);
  static float LocalDistance(LightingShape& s, const Polygon2DPtrList& local);
};
