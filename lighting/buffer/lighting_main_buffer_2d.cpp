#include "lighting/buffer/lighting_main_buffer_2d.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/render_texture.h"
#include "lighting/manager/lighting_manager_2d.h"
#include "lighting/manager/lighting_material.h"

namespace {
std::vector<LightingMainBuffer2D*>& Owned() {
  static std::vector<LightingMainBuffer2D*> buffers;
  return buffers;
}
}  // namespace

const std::vector<LightingMainBuffer2D*>& LightingMainBuffer2D::All() { return Owned(); }

LightingMainBuffer2D* LightingMainBuffer2D::Get(engine::Camera* camera) {
  for (LightingMainBuffer2D* buffer : Owned())
    if (buffer->regularCamera.get() == camera) return buffer;
  return nullptr;
}

void LightingMainBuffer2D::Initialize() {
  SetUpRenderTexture();
  SetUpCamera();
}

void LightingMainBuffer2D::SetUpRenderTexture() {}
void LightingMainBuffer2D::SetUpCamera() {}

void LightingMainBuffer2D::ForceUpdate() {}
void LightingMainBuffer2D::ForceUpdateSelf() {
  auto it = std::find(list.begin(), list.end(), this);
  if (it != list.end()) std::rotate(it, it + 1, list.end());
}

const std::shared_ptr<engine::Material>& LightingMainBuffer2D::GetMaterial() {
  static const std::shared_ptr<engine::Material> none;
  return material ? material->Get() : none;
}
void LightingMainBuffer2D::ClearMaterial() { material.reset(); }
void LightingMainBuffer2D::SetSwitchedOn(bool) {}

void LightingMainBuffer2D::DrawLightingBuffers(engine::Camera*, float) {}
void LightingMainBuffer2D::LWRP_DrawLightingBuffers(float) {}
void LightingMainBuffer2D::DrawRooms(engine::Camera*, Vector2D, float) {}
void LightingMainBuffer2D::DrawTilemapRooms(engine::Camera*, Vector2D, float) {}

void LightingMainBuffer2D::Awake() { Owned().push_back(this); }
void LightingMainBuffer2D::OnEnable() { list.push_back(this); }
void LightingMainBuffer2D::OnDisable() { std::erase(list, this); }
void LightingMainBuffer2D::OnDestroy() { std::erase(Owned(), this); }
void LightingMainBuffer2D::Update() {}
void LightingMainBuffer2D::LateUpdate() {}
void LightingMainBuffer2D::OnPreCull() {}
void LightingMainBuffer2D::OnPostRender() {}
void LightingMainBuffer2D::ScaledScreenSize(int&, int&) {}
