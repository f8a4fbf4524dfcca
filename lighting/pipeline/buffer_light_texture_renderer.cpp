/*
 * Sets up the quad that multiplies a light's sprite over its buffer. Show can be called
 * repeatedly: it reuses its material copy and mesh, and updates the texture and scale.
 */
#include "lighting/pipeline/buffer_light_texture_renderer.h"

#include "engine/core/game_object.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "lighting/settings/lighting_render.h"

const std::shared_ptr<engine::Mesh>& BufferLightTextureRenderer::GetMesh() { return LightingRender::GetMesh(); }

void BufferLightTextureRenderer::Show(const engine::Material& multiply, std::shared_ptr<engine::Texture> texture,
                                      float s) {
  engine::MeshRenderer* renderer = GetMeshRenderer();
  engine::MeshFilter* filter = GetMeshFilter();
  if (!renderer || !filter) return;
  // A new copy is made only when the shader differs, for example after an HDR change.
  if (!renderer->sharedMaterial || renderer->sharedMaterial->shader != multiply.shader) {
    renderer->sharedMaterial = std::make_shared<engine::Material>(multiply);
    renderer->sharedMaterial->SetColor(engine::Color::white());
  }
  // An empty texture leaves the material's present one in place.
  if (texture) renderer->sharedMaterial->mainTexture = std::move(texture);
  // Drawn after the shadow mesh of the same buffer.
  renderer->sortingOrder = 1;
  // The mesh runs from -1 to 1, so s = 5 covers -5 to 5 on each axis.
  transform()->SetLocalScale({s, s, 1});
  if (filter->sharedMesh != GetMesh()) filter->sharedMesh = GetMesh();
}
