/*
 * Finds each renderer's mesh, through the object's MeshFilter or in the renderer's own field, and
 * hands it to the camera's queue; without a mesh nothing is queued and the bounds are an empty box
 * at the object's position.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/core/game_object.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_queue.h"

namespace engine {

namespace {
Mesh* FilterMesh(const Component& c) {
  auto* filter = c.GetComponent<MeshFilter>();
  return filter ? filter->sharedMesh.get() : nullptr;
}

void SubmitMesh(const Renderer& r, Mesh* mesh, RenderQueue& queue) {
  // The queue keeps bare pointers, so the mesh and material must live until its Draw.
  if (mesh && r.sharedMaterial) queue.AddMesh(r, r.sharedMaterial.get(), mesh, r.transform()->localToWorldMatrix());
}
}  // namespace

Bounds MeshRenderer::bounds() const {
  Mesh* mesh = FilterMesh(*this);
  return mesh ? WorldBounds(mesh->bounds()) : Bounds(transform()->position(), {});
}

void MeshRenderer::Submit(RenderQueue& queue) { SubmitMesh(*this, FilterMesh(*this), queue); }

Bounds SkinnedMeshRenderer::bounds() const {
  return sharedMesh ? WorldBounds(sharedMesh->bounds()) : Bounds(transform()->position(), {});
}

void SkinnedMeshRenderer::Submit(RenderQueue& queue) { SubmitMesh(*this, sharedMesh.get(), queue); }

}  // namespace engine
