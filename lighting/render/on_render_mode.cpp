/*
 * Keeps one overlay object per camera, fitted to the view and drawn by an ordinary mesh renderer.
 * Get searches the static list of enabled overlays and builds a new one when the camera has none.
 * Lighting2DRender::OnRender then refreshes placement, sorting slot and material and switches the
 * renderer on. Update does the opposite, switching it off when the overlay is not wanted and
 * destroying the object once its camera is gone.
 */
#include "lighting/render/on_render_mode.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "lighting/buffer/lighting_main_buffer_2d.h"
#include "lighting/manager/lighting_manager_2d.h"
#include "lighting/render/lighting2d_render.h"
#include "lighting/settings/lighting2d.h"
#include "lighting/settings/lighting_render.h"

using engine::Camera;

OnRenderMode* OnRenderMode::Get(Camera* camera, LightingMainBuffer2D* mainBuffer) {
  for (OnRenderMode* overlay : list)
    if (overlay->regularCamera.get() == camera) return overlay;
  auto* go = engine::GameObject::Create("On Render");
  go->layer = LightingManager2D::lightingLayer;
  auto* overlay = go->AddComponent<OnRenderMode>();
  if (!overlay) return nullptr;
  // Must be set before Initialize, whose UpdatePosition call reads the camera from here and does
  // nothing without one.
  overlay->regularCamera = camera;
  overlay->Initialize(camera, mainBuffer);
  return overlay;
}

void OnRenderMode::Initialize(Camera* camera, LightingMainBuffer2D* mainBuffer) {
  // The parent comes first because UpdatePosition, further down, writes a world position and
  // rotation that should hold under the final parent.
  transform()->SetParent(mainBuffer->transform(), false);
  auto* renderer = gameObject()->AddComponent<engine::MeshRenderer>();
  // Recorded before ApplySortingLayer, which reaches the renderer through this member and returns
  // early if it is unset.
  meshRenderer = renderer;
  renderer->sharedMaterial = LightingMainBuffer2D::Get(camera)->GetMaterial();
  ApplySortingLayer();
  renderer->shadowCastingMode = engine::ShadowCastingMode::Off;
  renderer->receiveShadows = false;
  renderer->lightProbeUsage = engine::LightProbeUsage::Off;
  renderer->reflectionProbeUsage = engine::ReflectionProbeUsage::Off;
  renderer->allowOcclusionWhenDynamic = false;
  UpdatePosition();
  auto* filter = gameObject()->AddComponent<engine::MeshFilter>();
  filter->sharedMesh = LightingRender::GetMesh();
  meshFilter = filter;
}

void OnRenderMode::ApplySortingLayer() {
  engine::MeshRenderer* renderer = meshRenderer.get();
  if (!renderer) return;
  const Lighting2D::SortingLayer& slot = Lighting2D::sortingLayer;
  // The id goes first and a non-empty name second, so the name decides when both are set.
  renderer->SetSortingLayerID(slot.ID);
  // An empty name leaves the layer the id chose.
  if (!slot.Name.empty()) renderer->SetSortingLayerName(slot.Name);
  renderer->sortingOrder = slot.Order;
}

void OnRenderMode::UpdatePosition() {
  Camera* camera = regularCamera.get();
  if (!camera) return;
  // A screen without area (minimised window) keeps the last fit.
  const auto size = Lighting2DRender::GetSize(camera);
  if (!size) return;
  transform()->SetPosition(Lighting2DRender::GetPosition(camera));
  transform()->SetRotation(camera->transform()->rotation());
  transform()->SetLocalScale(*size);
}

void OnRenderMode::OnEnable() { list.push_back(this); }
// Leaving the list also means Get no longer finds this overlay and would build another for the
// same camera.
void OnRenderMode::OnDisable() { std::erase(list, this); }

void OnRenderMode::Update() {
  if (!regularCamera) {
    // The component goes with its object, so nothing here may be touched afterwards.
    engine::Object::DestroyImmediate(gameObject());
    return;
  }
  engine::MeshRenderer* renderer = meshRenderer.get();
  if (!renderer) return;
  const LightingManager2D* manager = LightingManager2D::Find();
  // A scene without a manager does not count as disabled; the other two conditions still apply.
  if ((manager && manager->disableEngine) || !Lighting2D::commonSettings.darknessBuffer ||
      Lighting2D::renderingMode != RenderingMode::OnRender)
    renderer->SetEnabled(false);
}

void OnRenderMode::LateUpdate() {
  // Fitted again after the frame's Update calls, so camera movement made there is followed in the
  // same frame.
  if (Lighting2D::renderingMode == RenderingMode::OnRender) UpdatePosition();
}
