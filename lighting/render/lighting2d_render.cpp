/*
 * Gets a light map onto the screen in three ways that share one readiness test and, for the two
 * that draw directly, one position and size. OnRender keeps a scene renderer in place and hands it
 * a material, PreRender submits a mesh with a matrix, and PostRender draws an image immediately.
 * Each entry point calls IsReady first, because the main buffer is dereferenced afterwards without
 * another null test.
 */
#include "lighting/render/lighting2d_render.h"

#include "engine/core/debug.h"
#include "engine/core/matrix4x4.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/screen.h"
#include "lighting/buffer/lighting_main_buffer_2d.h"
#include "lighting/debug/lighting_debug.h"
#include "lighting/graphics/lighting2d_utility.h"
#include "lighting/render/on_render_mode.h"
#include "lighting/settings/lighting2d.h"
#include "lighting/settings/lighting_render.h"

using engine::Camera;
using engine::Vector3;

bool Lighting2DRender::IsReady(Camera* camera) {
  if (!Lighting2D::commonSettings.darknessBuffer || !camera) return false;
  LightingMainBuffer2D* buffer = LightingMainBuffer2D::Get(camera);
  return buffer && buffer->bufferCamera;
}

Vector3 Lighting2DRender::GetPosition(Camera* camera) {
  Vector3 position = camera->transform()->position();
  // The offset goes along world z, not the camera's own forward axis: a camera at z -10 with a
  // near plane of 0.3 gives -9.6.
  position.z += camera->nearClipPlane + 0.1f;
  return position;
}

std::optional<Vector3> Lighting2DRender::GetSize(Camera* camera) {
  return GetSize(*camera, static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height()));
}

std::optional<Vector3> Lighting2DRender::GetSize(const Camera& camera, float W, float H) {
  // Guards the divisions below; the negated form also turns away NaN.
  if (!(W > 0) || !(H > 0)) return std::nullopt;
  const float o = camera.orthographicSize;
  // The x term reduces to o * (W + 1) / H: with o = 5 on 1920 × 1080 the half-size is about 8.894
  // by 5.005, half a pixel beyond the view on each side.
  return Vector3{o * (W / H) * ((W + 1) / W), o * ((H + 1) / H), 1};
}

void Lighting2DRender::OnRender(Camera* camera) {
  if (!IsReady(camera)) return;
  LightingMainBuffer2D* mainBuffer = LightingMainBuffer2D::Get(camera);
  OnRenderMode* overlay = OnRenderMode::Get(camera, mainBuffer);
  if (!overlay) return;
  overlay->UpdatePosition();
  engine::MeshRenderer* renderer = overlay->meshRenderer.get();
  if (!renderer) return;
  overlay->ApplySortingLayer();
  renderer->SetEnabled(true);
  const auto& material = mainBuffer->CompositeMaterial(*renderer);
  if (renderer->sharedMaterial != material) renderer->sharedMaterial = material;
  // With no composite material, the overlay falls back to whatever GetMaterial gives.
  if (!renderer->sharedMaterial) {
    engine::Debug::Log("Diziva2D: overlay material: none");
    renderer->sharedMaterial = mainBuffer->GetMaterial();
  }
}

void Lighting2DRender::PreRender(Camera* camera) {
  if (!IsReady(camera)) return;
  const auto size = GetSize(camera);
  if (!size) return;
  ++LightingDebug::LightMainCameraUpdates;
  const auto& material = LightingMainBuffer2D::Get(camera)->GetMaterial();
  if (!material) return;
  const auto matrix = engine::Matrix4x4::TRS(GetPosition(camera), camera->transform()->rotation(), {size->x, size->y, 1});
  engine::Graphics::DrawMesh(LightingRender::GetMesh(), matrix, material, 0);
}

// Drawing here is immediate and lands in the camera being rendered, so a call made during another
// camera's turn is refused.
void Lighting2DRender::PostRender(Camera* camera) {
  if (!IsReady(camera) || Lighting2D::renderingMode != RenderingMode::OnPostRender || Camera::current() != camera)
    return;
  const auto size = GetSize(camera);
  if (!size) return;
  ++LightingDebug::LightMainCameraUpdates;
  const auto& material = LightingMainBuffer2D::Get(camera)->GetMaterial();
  if (!material) return;
  const Vector3 position = GetPosition(camera);
  Lighting2DUtility::Max2D::DrawImage(*material, {position.x, position.y}, {size->x, size->y},
                                      camera->transform()->eulerAngles().z, position.z);
}
