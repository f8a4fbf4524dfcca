/*
 * Lends out the scene's enabled quad renderers. FreeAll returns them all to the pool, then each
 * GetFree takes one.
 */
#include "lighting/pipeline/buffer_lighting_source_renderer.h"

#include <algorithm>

#include "lighting/settings/lighting_render.h"

void BufferLightingSourceRenderer::FreeAll() {
  for (BufferLightingSourceRenderer* renderer : list) renderer->free = true;
}

BufferLightingSourceRenderer* BufferLightingSourceRenderer::GetFree() {
  // The search starts at the front, so after FreeAll renderers are handed out again in enabling
  // order.
  for (BufferLightingSourceRenderer* renderer : list)
    if (renderer->free) {
      renderer->free = false;
      return renderer;
    }
  return nullptr;
}

// The overlay's square is the same quad: corners (-1, -1) to (1, 1), texture 0 to 1.
const std::shared_ptr<engine::Mesh>& BufferLightingSourceRenderer::GetMesh() { return LightingRender::GetMesh(); }

void BufferLightingSourceRenderer::OnEnable() { list.push_back(this); }
// Once removed, a disabled renderer can no longer be handed out.
void BufferLightingSourceRenderer::OnDisable() { std::erase(list, this); }
