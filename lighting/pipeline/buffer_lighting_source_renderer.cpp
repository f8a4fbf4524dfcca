#include "lighting/pipeline/buffer_lighting_source_renderer.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/render/mesh_renderer.h"
#include "lighting/settings/lighting2d.h"
#include "lighting/settings/lighting_render.h"

void BufferLightingSourceRenderer::FreeAll() {
  for (BufferLightingSourceRenderer* renderer : list) renderer->free = true;
}

BufferLightingSourceRenderer* BufferLightingSourceRenderer::GetFree() {
  for (BufferLightingSourceRenderer* renderer : list)
    if (renderer->free) {
      renderer->free = false;
      return renderer;
    }
  return nullptr;
}

engine::MeshRenderer* BufferLightingSourceRenderer::GetMeshRenderer() {
  if (!meshRenderer) {
    engine::MeshRenderer* found = GetComponent<engine::MeshRenderer>();
    meshRenderer = found ? found : gameObject()->AddComponent<engine::MeshRenderer>();
  }
  return meshRenderer.get();
}

engine::MeshFilter* BufferLightingSourceRenderer::GetMeshFilter() {
  if (!meshFilter) {
    engine::MeshFilter* found = GetComponent<engine::MeshFilter>();
    meshFilter = found ? found : gameObject()->AddComponent<engine::MeshFilter>();
  }
  return meshFilter.get();
}

// The overlay's square is the same quad: corners (-1, -1) to (1, 1), texture 0 to 1.
const std::shared_ptr<engine::Mesh>& BufferLightingSourceRenderer::GetMesh() { return LightingRender::GetMesh(); }

void BufferLightingSourceRenderer::OnEnable() { list.push_back(this); }
void BufferLightingSourceRenderer::OnDisable() { std::erase(list, this); }

void BufferLightingSourceRenderer::Update() {
  if (engine::MeshRenderer* renderer = GetMeshRenderer())
    renderer->SetEnabled(Lighting2D::renderingPipeline == RenderingPipeline::Scriptable);
}
