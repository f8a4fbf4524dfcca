/*
 * Finds or adds an object's mesh renderer and filter, remembers them, and at each update switches
 * the renderer on or off to match the chosen pipeline.
 */
#include "lighting/pipeline/scriptable_mesh_renderer.h"

#include "engine/core/game_object.h"
#include "engine/render/mesh_renderer.h"
#include "lighting/settings/lighting2d.h"

namespace {
template <class T>
T* CachedOrOwnOrNew(engine::Ref<T>& cache, engine::Component& self) {
  // A destroyed component reads as none, so the next call searches again.
  if (!cache) {
    T* found = self.GetComponent<T>();
    cache = found ? found : self.gameObject()->AddComponent<T>();
  }
  return cache.get();
}
}  // namespace

engine::MeshRenderer* ScriptableMeshRenderer::GetMeshRenderer() { return CachedOrOwnOrNew(meshRenderer, *this); }
engine::MeshFilter* ScriptableMeshRenderer::GetMeshFilter() { return CachedOrOwnOrNew(meshFilter, *this); }

void ScriptableMeshRenderer::Update() {
  if (engine::MeshRenderer* renderer = GetMeshRenderer())
    renderer->SetEnabled(Lighting2D::renderingPipeline == RenderingPipeline::Scriptable);
}
