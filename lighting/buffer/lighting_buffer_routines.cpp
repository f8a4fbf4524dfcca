/*
 * Connects the mesh and skinned-mesh passes to their slots at start-up, while the tile-map slots
 * stay null until something else fills them.
 */
#include "lighting/buffer/lighting_buffer_routines.h"

#include "lighting/collider/lighting_buffer_mesh.h"

LightingBufferRoutines::ColliderShadow LightingBufferRoutines::meshShadow = &LightingBufferMesh::Shadow;
LightingBufferRoutines::ColliderShadow LightingBufferRoutines::skinnedMeshShadow = &LightingBufferSkinnedMesh::Shadow;
LightingBufferRoutines::ColliderMask LightingBufferRoutines::meshMask = &LightingBufferMesh::WithoutAtlas::Mask;
LightingBufferRoutines::ColliderMask LightingBufferRoutines::skinnedMeshMask =
    &LightingBufferSkinnedMesh::WithoutAtlas::Mask;

const std::vector<LightingTilemapCollider2D*>& LightingBufferRoutines::Tilemaps::GetList() {
  // A static empty list lets the function return a reference that outlives the call.
  static const std::vector<LightingTilemapCollider2D*> none;
  return list ? list() : none;
}
