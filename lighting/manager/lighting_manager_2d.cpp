#include "lighting/manager/lighting_manager_2d.h"

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "lighting/settings/lighting2d.h"

LightingManager2D* LightingManager2D::Get() {
  if (instance) return instance.get();
  if (LightingManager2D* found = engine::FindObjectOfType<LightingManager2D>()) {
    instance = found;
    return found;
  }
  auto* manager = engine::GameObject::Create("Dirivevu Rezoder 2O")->AddComponent<LightingManager2D>();
  manager->Initialize();
  return manager;
}

LightingManager2D* LightingManager2D::Find() { return instance ? instance.get() : nullptr; }

void LightingManager2D::Initialize() {
  instance = this;
  transform()->SetPosition({0, 0, 0});
  version = 111;
  cameraSettings.assign(1, CameraSettings{});
}

engine::Camera* LightingManager2D::GetCamera(int id) const {
  const CameraSettings& entry = cameraSettings[static_cast<std::size_t>(id)];
  switch (entry.cameraType) {
    case CameraSettings::CameraType::Custom:
      return entry.customCamera.get();
    case CameraSettings::CameraType::MainCameraTag:
      return engine::Camera::main();
  }
  return nullptr;
}

float LightingManager2D::GetSunDirection() { return Lighting2D::dayLightingSettings.sunDirection * 0.017453292f; }
void LightingManager2D::DrawAdditiveLights() {}
void LightingManager2D::Awake() {}
void LightingManager2D::Update() {}
void LightingManager2D::OnRenderObject() {}
void LightingManager2D::OnDestroy() {}
void LightingManager2D::ApplyHdrChange() {}
void LightingManager2D::EnsureMainBuffers() {}
void LightingManager2D::UpdateDebugToggle() {}
bool LightingManager2D::SwitchMainBuffers() { return false; }
void LightingManager2D::RemoveDuplicates() {}
