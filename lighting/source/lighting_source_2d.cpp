/*
 * Keeps the registry of enabled lights and lends a light a pooled buffer while a camera the
 * manager serves is within reach. Update first lets movement record what changed, then either
 * hands the buffer back or makes sure there is one and, if movement.update is set, switches on the
 * buffer's camera to have it redrawn. Redraw clears that flag only after the camera is on, so a
 * change noted with the light out of view or the engine off is kept.
 */
#include "lighting/source/lighting_source_2d.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "lighting/buffer/fbo_manager.h"
#include "lighting/buffer/lighting_buffer_2d.h"
#include "lighting/collider/light_collision_events.h"
#include "lighting/debug/lighting_debug.h"
#include "lighting/manager/lighting_manager_2d.h"
#include "lighting/settings/lighting_render.h"

std::vector<LightingSource2D*>& LightingSource2D::Registry() {
  static std::vector<LightingSource2D*> list;
  return list;
}

const std::vector<LightingSource2D*>& LightingSource2D::GetList() { return Registry(); }

std::shared_ptr<engine::Sprite> LightingSource2D::GetDefaultSprite() {
  const auto usable = [](const std::shared_ptr<engine::Sprite>& s) {
    return s && s->texture() && !s->texture()->destroyed();
  };
  if (!usable(defaultSprite)) defaultSprite = engine::Resources::Load<engine::Sprite>("Sprites/gfx_light");
  return defaultSprite;
}

const std::shared_ptr<engine::Sprite>& LightingSource2D::GetSprite() {
  if (!sprite || !sprite->texture() || sprite->texture()->destroyed()) sprite = GetDefaultSprite();
  return sprite;
}

// Depth is ignored, and a null camera counts as not seeing the light. With orthographicSize 5 and
// lightSize 5 the limit is 15: a distance of 14.9 passes, 15 does not.
bool LightingSource2D::InCamera(const engine::Camera* camera) const {
  if (!camera) return false;
  const engine::Vector3 a = transform()->position(), b = camera->transform()->position();
  const float distance = std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y));
  return distance < 2 * camera->orthographicSize + lightSize;
}

bool LightingSource2D::InAnyCamera() const {
  LightingManager2D* manager = LightingManager2D::Get();
  for (int i = 0, n = static_cast<int>(manager->cameraSettings.size()); i < n; ++i)
    if (InCamera(manager->GetCamera(i))) return true;
  return false;
}

void LightingSource2D::GetBuffer() {
  buffer = FBOManager::PullBuffer(LightingRender::GetTextureSize(textureSize), this);
}

void LightingSource2D::OnEnable() { Registry().push_back(this); }

void LightingSource2D::OnDisable() {
  std::erase(Registry(), this);
  ReleaseBuffer();
}

void LightingSource2D::Start() {
  movement.ForceUpdate();
  for (auto& entry : layerSetting)
    if (!entry) entry = LayerSetting{};
}

void LightingSource2D::Update() {
  LightingDebug::Timer timer;
  movement.Update(*this);
  const bool disableEngine = LightingManager2D::Get()->disableEngine;
  if (InAnyCamera())
    UpdateBuffer(disableEngine);
  else
    ReleaseBuffer();
  // Outside the camera test, so a light that no camera sees still has its events updated.
  if (eventHandling) LightCollisionEvents::Update(*this);
}

void LightingSource2D::UpdateBuffer(bool disableEngine) {
  // A light without a buffer (new in view, or its buffer was destroyed) takes one and draws it.
  if (!buffer) {
    GetBuffer();
    // A buffer fresh from the pool does not hold this light's picture, and a light that comes back
    // into view unchanged has no request pending, so one is forced.
    if (buffer) movement.ForceUpdate();
  }
  inScreen = true;
  if (movement.update) Redraw(disableEngine);
}

void LightingSource2D::Redraw(bool disableEngine) {
  // The request stays while the engine is off, so the buffer is drawn once it is back.
  if (!buffer || disableEngine) return;
  engine::Camera* camera = buffer->bufferCamera.get();
  if (!camera) return;
  camera->orthographicSize = lightSize;
  camera->SetEnabled(true);
  movement.update = false;
}

void LightingSource2D::ReleaseBuffer() {
  // Update comes here on each frame out of view, so the pointer passed is often null.
  FBOManager::FreeBuffer(buffer.get());
  buffer = nullptr;
  inScreen = false;
}

void LightingSource2D::OnBecameVisible() {
  if (disableWhenInvisible && !enabled()) SetEnabled(true);
}

void LightingSource2D::OnBecameInvisible() {
  if (disableWhenInvisible && enabled()) SetEnabled(false);
}
