/*
 * Shows one light or lit sprite as a textured quad in the scene and takes the quad back when its
 * owner stops wanting it. Initialize adds the components once. After that, an update call places
 * the quad for its owner and hands tint, texture, sorting slot and mesh to Show, which switches
 * the renderer on. LateUpdate checks the owner and calls Free, which switches the renderer off and
 * marks the quad for reuse. Enabled quads register in a static list that the pool searches.
 */
#include "lighting/pipeline/lighting_mesh_renderer.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_texture.h"
#include "lighting/buffer/lighting_buffer_2d.h"
#include "lighting/manager/lighting_material.h"
#include "lighting/settings/lighting2d.h"
#include "lighting/settings/lighting_render.h"
#include "lighting/source/lighting_source_2d.h"
#include "lighting/sprite/lighting_sprite_renderer_2d.h"

namespace {

// The unit quad: corners (-1, -1) to (1, 1), texture coordinates 0 to 1, two triangles.
std::shared_ptr<engine::Mesh> MakeUnitQuad() {
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->SetVertices({{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}});
  mesh->SetUVs({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  // Corners run counter-clockwise from the bottom left, and both triangles share the diagonal from
  // 0 to 2. UpdateAsLightSprite writes its texture coordinates in this same corner order.
  mesh->SetTriangles({0, 1, 2, 2, 3, 0});
  return mesh;
}

}  // namespace

void LightingMeshRenderer::OnEnable() { list.push_back(this); }
// A disabled quad leaves the list, so MeshRendererManager::Pull cannot find it until it is enabled
// again.
void LightingMeshRenderer::OnDisable() { std::erase(list, this); }

void LightingMeshRenderer::Initialize() {
  meshFilter = gameObject()->AddComponent<engine::MeshFilter>();
  engine::MeshRenderer* renderer = gameObject()->AddComponent<engine::MeshRenderer>();
  meshRenderer = renderer;
  if (!renderer) return;
  renderer->shadowCastingMode = engine::ShadowCastingMode::Off;
  renderer->receiveShadows = false;
  renderer->lightProbeUsage = engine::LightProbeUsage::Off;
  renderer->reflectionProbeUsage = engine::ReflectionProbeUsage::Off;
  renderer->allowOcclusionWhenDynamic = false;
}

void LightingMeshRenderer::Free() {
  owner = nullptr;
  free = true;
  engine::MeshRenderer* renderer = meshRenderer.get();
  if (!renderer) return;
  renderer->SetEnabled(false);
  // The material stays with the pooled quad, so its texture reference has to be dropped here, or
  // an idle quad would keep the last picture alive.
  if (renderer->sharedMaterial) renderer->sharedMaterial->mainTexture.reset();
}

engine::Material* LightingMeshRenderer::GetMaterial() {
  if (!material) material = LightingMaterial::Load("Legacy Shaders/Particles/Additive");
  return material->Get().get();
}

const std::shared_ptr<engine::Mesh>& LightingMeshRenderer::GetRenderMesh() {
  // Each quad makes its own copy, because UpdateAsLightSprite rewrites the texture coordinates; a
  // shared mesh would show the last sprite's rectangle on all of them.
  if (!preRenderMesh) preRenderMesh = MakeUnitQuad();
  return preRenderMesh;
}

// The light's quad never changes: every pooled quad shares the one square of the overlay.
const std::shared_ptr<engine::Mesh>& LightingMeshRenderer::GetRenderMesh2() {
  if (!preRenderMesh2) preRenderMesh2 = LightingRender::GetMesh();
  return preRenderMesh2;
}

void LightingMeshRenderer::UpdateAsLightSource(LightingSource2D* id) {
  if (!id) return;
  engine::Transform* t = transform();
  t->SetPosition(id->transform()->position());
  t->SetRotation(engine::Quaternion::identity());
  t->SetLocalScale({id->lightSize, id->lightSize, 1});
  const LightingBuffer2D* buffer = id->buffer.get();
  // Without a buffer the quad has already been moved, but its texture, tint and enabled state stay
  // as they were.
  if (!buffer || !meshRenderer) return;
  const engine::Color tint{id->lightColor.r, id->lightColor.g, id->lightColor.b, id->additive_alpha};
  Show(tint, buffer->renderTexture, id->sortingOrder, id->sortingLayer, GetRenderMesh2());
}

void LightingMeshRenderer::UpdateAsLightSprite(LightingSpriteRenderer2D* id) {
  LightingSpriteRenderer2D::AdditiveQuad quad;
  if (!id || !id->GetAdditiveQuad(quad)) return;
  engine::Transform* t = transform();
  t->SetPosition(quad.position);
  t->SetRotation(engine::Quaternion::Euler(0, 0, quad.rotation));
  // The unit quad reaches 1 to each side of its centre, so half sizes serve directly as scale: a
  // half size of (2, 1) covers 4 by 2 units.
  t->SetLocalScale({quad.halfSize.x, quad.halfSize.y, 1});
  // One scratch list serves all quads, so updates must run one at a time; the four entries are
  // overwritten on each call.
  static std::vector<engine::Vector2> uv(4);
  uv[0] = {quad.uv.left, quad.uv.bottom};
  uv[1] = {quad.uv.right, quad.uv.bottom};
  uv[2] = {quad.uv.right, quad.uv.top};
  uv[3] = {quad.uv.left, quad.uv.top};
  const std::shared_ptr<engine::Mesh>& mesh = GetRenderMesh();
  mesh->SetUVs(uv);
  Show(quad.tint, std::move(quad.texture), id->sortingOrder, id->sortingLayer, mesh);
}

void LightingMeshRenderer::Show(const engine::Color& tint, std::shared_ptr<engine::Texture> texture, int sortingOrder,
                                const std::string& sortingLayer, const std::shared_ptr<engine::Mesh>& mesh) {
  engine::Material* m = GetMaterial();
  engine::MeshRenderer* renderer = meshRenderer.get();
  if (!m || !renderer) return;
  // "_TintColor" is resolved once per material, not at every update.
  if (tintMaterial_.get() != m) {
    tintSlot_ = m->ColorSlot("_TintColor");
    tintMaterial_ = m;
  }
  m->SetColorAt(tintSlot_, tint);
  m->mainTexture = std::move(texture);
  renderer->sortingOrder = sortingOrder;
  renderer->SetSortingLayerName(sortingLayer);
  // The material member is set here, because GetMaterial() returned a material above. Assigning
  // only on a difference leaves the renderer alone in a steady frame.
  if (renderer->sharedMaterial != material->material) renderer->sharedMaterial = material->material;
  // Needed on each call, since a quad taken from the pool still has the renderer that Free()
  // switched off.
  renderer->SetEnabled(true);
  if (engine::MeshFilter* filter = meshFilter.get(); filter && filter->sharedMesh != mesh) filter->sharedMesh = mesh;
}

// Finds the owner's kind by cast and joins its additive flag with its active state: a light with
// additive set on an inactive object gives Release. LateUpdate treats Unknown like Keep.
LightingMeshRenderer::Wish LightingMeshRenderer::OwnerWish() const {
  engine::Behaviour* o = owner.get();
  if (auto* light = dynamic_cast<LightingSource2D*>(o))
    return light->additive && light->isActiveAndEnabled() ? Wish::Keep : Wish::Release;
  if (auto* sprite = dynamic_cast<LightingSpriteRenderer2D*>(o))
    return sprite->applyAdditive && sprite->isActiveAndEnabled() ? Wish::Keep : Wish::Release;
  return Wish::Unknown;
}

void LightingMeshRenderer::LateUpdate() {
  // A destroyed owner reads as none: its quad goes back to the pool instead of staying on screen.
  if (!owner || !Lighting2D::commonSettings.drawAdditiveLights) {
    // The test keeps an idle quad from going through Free() again every frame.
    if (!free) Free();
    return;
  }
  if (OwnerWish() == Wish::Release) Free();
}
