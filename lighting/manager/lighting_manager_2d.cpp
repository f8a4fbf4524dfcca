/*
 * Keeps one lighting manager per scene and drives the lighting's per-frame work for the cameras
 * named in cameraSettings. Awake applies the profile, sets up the atlas and materials, then
 * removes rival managers. Update rebuilds after an HDR change, gives the cameras their light maps,
 * and queues additive lights. Drawing in the OnPostRender mode happens later, in OnRenderObject,
 * which matches the camera being rendered against the same settings.
 */
#include "lighting/manager/lighting_manager_2d.h"

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "lighting/atlas/sprite_atlas_manager.h"
#include "lighting/buffer/lighting_buffer_2d.h"
#include "lighting/buffer/lighting_main_buffer_2d.h"
#include "lighting/debug/lighting_debug.h"
#include "lighting/debug/lighting_debug_overlay.h"
#include "lighting/pipeline/mesh_renderer_manager.h"
#include "lighting/render/lighting2d_render.h"
#include "lighting/source/lighting_source_2d.h"
#include "lighting/settings/lighting2d.h"

using engine::Camera;

namespace {
// Reused storage for walks over registries whose members are destroyed meanwhile.
template <class T>
std::vector<engine::Ref<T>>& WalkCopy(const std::vector<T*>& registry) {
  // One static vector serves each T, so a second walk over the same type started inside the first
  // would overwrite the list being iterated. Callers test each Ref before use, since an entry may
  // be destroyed before its turn.
  static std::vector<engine::Ref<T>> copy;
  copy.assign(registry.begin(), registry.end());
  return copy;
}
}  // namespace

// Tries the cached instance, then a manager already in the scene, and creates one last. A found
// manager is not passed through Initialize, which would replace its camera settings with a single
// default entry.
LightingManager2D* LightingManager2D::Get() {
  if (instance) return instance.get();
  if (LightingManager2D* found = engine::FindObjectOfType<LightingManager2D>()) {
    instance = found;
    return found;
  }
  auto* manager = engine::GameObject::Create("Dirivevu Rezoder 2O")->AddComponent<LightingManager2D>();
  if (manager) manager->Initialize();
  return manager;
}

// Unlike Get, this neither creates a manager nor stores the one it finds, so null is a normal
// result.
LightingManager2D* LightingManager2D::Find() {
  if (instance) return instance.get();
  return engine::FindObjectOfType<LightingManager2D>();
}

void LightingManager2D::Initialize() {
  instance = this;
  transform()->SetPosition({0, 0, 0});
  version = Lighting2D::VERSION;
  cameraSettings.assign(1, CameraSettings{});
}

// id must lie between 0 and cameraSettings.size() - 1, as there is no range check. The result may
// be null, and callers test for that.
Camera* LightingManager2D::GetCamera(int id) const {
  const CameraSettings& entry = cameraSettings[static_cast<std::size_t>(id)];
  switch (entry.cameraType) {
    case CameraSettings::CameraType::Custom:
      return entry.customCamera.get();
    case CameraSettings::CameraType::MainCameraTag:
      return MainCamera();
  }
  return nullptr;
}

Camera* LightingManager2D::MainCamera() const {
  // Looked up again when the frame changed, or when the camera found was switched off or untagged.
  Camera* camera = mainCamera_.get();
  if (mainCameraFrame_ != engine::Time::frameCount || !camera || !camera->isActiveAndEnabled() ||
      !camera->CompareTag("MainCamera")) {
    // A null result never satisfies the test above, so without a main camera each call searches
    // again, and one that appears mid-frame is picked up.
    camera = Camera::main();
    mainCamera_ = camera;
    mainCameraFrame_ = engine::Time::frameCount;
  }
  return camera;
}

// Degrees to radians: a setting of 90 gives about 1.5708.
float LightingManager2D::GetSunDirection() { return Lighting2D::dayLightingSettings.sunDirection * 0.017453292f; }

void LightingManager2D::Awake() {
  LightingDebug::Install();
  if (!initialized) {
    // Must precede the materials setup below, which reads the HDR setting.
    Lighting2D::UpdateByProfile(Lighting2D::GetProfile());
    initialized = true;
  }
  SpriteAtlasManager::Initialize();
  materials.Initialize(Lighting2D::commonSettings.hdr);
  SpriteAtlasManager::Update();
  RemoveDuplicates();
}

void LightingManager2D::RemoveDuplicates() {
  if (!instance || instance.get() == this) return;
  // The newest manager wins: if A is the instance when B awakes, B takes over and A's object is
  // destroyed. Reassigning first lets A's OnDestroy see that it was replaced and leave the overlay
  // alone.
  instance = this;
  engine::Debug::LogWarning("Diziva2D: Lighting Manager duplicate was found, old instance destroyed.", gameObject());
  for (LightingManager2D* other : engine::FindObjectsOfType<LightingManager2D>())
    if (other != this) engine::Object::Destroy(other->gameObject());
}

void LightingManager2D::Update() {
  LightingDebug::Timer timer;
  // Runs before EnsureMainBuffers so that light maps destroyed here are made again in the same
  // frame.
  ApplyHdrChange();
  EnsureMainBuffers();
  UpdateDebugToggle();
  SpriteAtlasManager::Update();
  if (!SwitchMainBuffers()) return;
  if (Lighting2D::commonSettings.drawAdditiveLights) DrawAdditiveLights();
}

void LightingManager2D::ApplyHdrChange() {
  if (materials.hdr == Lighting2D::commonSettings.hdr) return;
  materials.Initialize(Lighting2D::commonSettings.hdr);
  for (auto& buffer : WalkCopy(LightingMainBuffer2D::All()))
    if (buffer) engine::Object::DestroyImmediate(buffer->gameObject());
  // Lights notice that their buffers are gone and take new ones.
  for (auto& buffer : WalkCopy(LightingBuffer2D::GetList()))
    if (buffer) engine::Object::DestroyImmediate(buffer->gameObject());
}

void LightingManager2D::EnsureMainBuffers() {
  for (int i = 0; i < static_cast<int>(cameraSettings.size()); ++i) {
    // A missing camera gets no light map (one would be made and destroyed every frame).
    if (Camera* camera = GetCamera(i))
      LightingMainBuffer2D::Get(camera);
    else
      engine::Debug::LogWarning("Diziva 2D: Camera is Missing");
  }
}

void LightingManager2D::UpdateDebugToggle() {
  using engine::Input;
  using engine::KeyCode;
  // F3, or the chord Left Control + Left Shift + L (kept for keyboards whose F keys belong to the system).
  const bool chord = Input::GetKey(KeyCode::LeftControl) && Input::GetKey(KeyCode::LeftShift) &&
                     Input::GetKeyDown(KeyCode::L);
  // GetKeyDown on the last key makes a held chord toggle once, not on every frame.
  if (chord || Input::GetKeyDown(KeyCode::F3)) debug = !debug;
  LightingDebugOverlay::Show(debug);
}

bool LightingManager2D::SwitchMainBuffers() {
  const bool on = !disableEngine && Lighting2D::commonSettings.darknessBuffer;
  for (LightingMainBuffer2D* buffer : LightingMainBuffer2D::All()) buffer->SetSwitchedOn(on);
  // Ignores darknessBuffer: with it off and the engine enabled, the light maps are switched off
  // but additive lights are still drawn.
  return !disableEngine;
}

void LightingManager2D::DrawAdditiveLights() {
  for (LightingSource2D* light : LightingSource2D::GetList()) {
    const LightingBuffer2D* buffer = light->buffer.get();
    if (!buffer || !light->isActiveAndEnabled() || !buffer->bufferCamera || !light->InAnyCamera() || !light->additive)
      continue;
    if (LightingMeshRenderer* renderer = MeshRendererManager::Pull(light)) renderer->UpdateAsLightSource(light);
  }
}

void LightingManager2D::OnRenderObject() {
  if (disableEngine || Lighting2D::renderingMode != RenderingMode::OnPostRender) return;
  Camera* rendering = Camera::current();
  // There is no early exit, so two entries that resolve to the same camera each trigger a
  // PostRender.
  for (int i = 0; i < static_cast<int>(cameraSettings.size()); ++i)
    if (Camera* camera = GetCamera(i); camera && camera == rendering) Lighting2DRender::PostRender(camera);
}

void LightingManager2D::OnDestroy() {
  // A replaced manager skips this, because instance already points to its successor.
  if (instance.get() == this || !instance) LightingDebugOverlay::Show(false);
}
