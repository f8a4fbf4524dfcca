/*
 * Hands light buffers to lights and takes them back for reuse. A request enters at PullBuffer,
 * which settles the size from the settings, takes a free buffer of exactly that size, and falls
 * through to AddBuffer when there is none. AddBuffer builds the child object, then its texture,
 * then its camera. FreeBuffer only undoes the link to the light, so the next request can find the
 * buffer again.
 */
#include "lighting/buffer/fbo_manager.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "lighting/buffer/lighting_buffer_2d.h"
#include "lighting/manager/lighting_manager_2d.h"
#include "lighting/settings/lighting2d.h"
#include "lighting/settings/lighting_render.h"
#include "lighting/source/lighting_source_2d.h"

namespace {

// The fixed size replaces the requested one while the settings ask for it.
int EffectiveSize(int requested) {
  const auto& settings = Lighting2D::lightingSourceSettings;
  return settings.fixedLightBufferSize ? LightingRender::GetTextureSize(settings.fixedLightTextureSize) : requested;
}

// Hands a buffer to a light: the camera takes the light's size.
void Hold(LightingBuffer2D& buffer, LightingSource2D& light) {
  buffer.lightSource = &light;
  buffer.free = false;
  if (engine::Camera* camera = buffer.bufferCamera.get()) camera->orthographicSize = light.lightSize;
}

}  // namespace

FBOManager* FBOManager::Get() {
  if (instance) return instance.get();
  if (FBOManager* found = engine::FindObjectOfType<FBOManager>()) {
    instance = found;
    return found;
  }
  LightingManager2D* manager = LightingManager2D::Get();
  engine::GameObject* go = engine::GameObject::Create("Light Buffers");
  go->layer = LightingManager2D::lightingLayer;
  go->transform()->SetParent(manager->transform());
  // The return below reads `instance` and not this call's result, so it relies on Awake having run
  // by the time the component is added.
  go->AddComponent<FBOManager>();  // records itself as the instance when it wakes
  return instance.get();
}

void FBOManager::Awake() {
  // Recorded first: the preload below looks the pool up.
  instance = this;
  // Gathered first and destroyed in a second loop, so that no object is destroyed while the
  // world's object list is being walked.
  std::vector<engine::Ref<engine::GameObject>> leftOver;
  for (engine::GameObject* go : engine::World::Objects())
    if (go->GetComponent<LightingBuffer2D>()) leftOver.emplace_back(go);
  for (auto& go : leftOver) engine::Object::DestroyImmediate(go.get());
  const auto& settings = Lighting2D::lightingSourceSettings;
  // Preloading needs the fixed size: PullBuffer matches sizes exactly, and without a fixed size
  // the sizes lights will ask for are unknown here.
  if (!settings.fixedLightBufferSize || !settings.lightingBufferPreload) return;
  const int size = LightingRender::GetTextureSize(settings.fixedLightTextureSize);
  const int count = PreloadCount(settings.lightingBufferPreloadCount, size);
  for (int i = 1; i <= count; ++i) AddBuffer(size, nullptr);
}

int FBOManager::PreloadCount(int requested, int textureSize) {
  const long long side = std::max(textureSize, 1);
  // A side of 1024 gives 2^25 / 2^20 = 32 buffers; 256 gives 512, cut to 128; 8192 gives 0, raised
  // to 1. The side is 64 bits wide so that its square cannot overflow an int.
  const int most = static_cast<int>(std::clamp<long long>(kMaxPreloadPixels / (side * side), 1, kMaxPreloadCount));
  if (requested <= most) return std::max(requested, 0);
  engine::Debug::LogWarning("Diziva2D: lightingBufferPreloadCount " + std::to_string(requested) + " is more than the " +
                            std::to_string(most) + " light buffers of " + std::to_string(textureSize) +
                            " pixels a frame holds; " + std::to_string(most) + " are made in advance");
  return most;
}

const std::vector<LightingBuffer2D*>& FBOManager::GetList() { return LightingBuffer2D::GetList(); }
int FBOManager::GetCount() { return LightingBuffer2D::GetCount(); }

int FBOManager::GetFreeCount() {
  int count = 0;
  for (engine::GameObject* go : engine::World::Objects())
    if (go->activeInHierarchy())
      for (const auto& c : go->components())
        if (auto* buffer = dynamic_cast<LightingBuffer2D*>(c.get()); buffer && buffer->free) ++count;
  return count;
}

LightingBuffer2D* FBOManager::AddBuffer(int textureSize, LightingSource2D* light) {
  LightingManager2D::Get();
  // PullBuffer has already done this, which is harmless: a fixed size ignores its input, and
  // otherwise the input comes back unchanged.
  textureSize = EffectiveSize(textureSize);
  FBOManager* pool = Get();
  if (!pool) {
    engine::Debug::LogError("Lighting Manager Instance is Out-Dated.");
    engine::Debug::LogError("Try Re-Initializing 'Dirivevu Rezoder 2O' Component");
    return nullptr;
  }
  // A provisional name; SetUpRenderTexture renames the object with its size.
  engine::GameObject* go = engine::GameObject::Create("Buffer " + std::to_string(GetCount()));
  go->transform()->SetParent(pool->transform());
  go->layer = LightingManager2D::lightingLayer;
  auto* buffer = go->AddComponent<LightingBuffer2D>();
  if (!buffer) return nullptr;
  // The texture must exist before the camera, because SetUpCamera takes renderTexture as the
  // camera's target.
  buffer->SetUpRenderTexture(textureSize);
  buffer->SetUpCamera();
  if (light)
    Hold(*buffer, *light);
  else
    buffer->free = true;
  return buffer;
}

LightingBuffer2D* FBOManager::PullBuffer(int textureSize, LightingSource2D* lightSource) {
  LightingManager2D::Get();
  textureSize = EffectiveSize(textureSize);
  // Without a light the search is skipped, so such a call adds a new free buffer even when others
  // are free.
  if (lightSource)
    for (LightingBuffer2D* buffer : GetList()) {
      if (!buffer->free || buffer->textureSize != textureSize) continue;
      Hold(*buffer, *lightSource);
      // The reused texture still holds the image drawn for its previous light.
      lightSource->movement.ForceUpdate();
      return buffer;
    }
  return AddBuffer(textureSize, lightSource);
}

void FBOManager::FreeBuffer(LightingBuffer2D* buffer) {
  if (!buffer) return;
  buffer->free = true;
  // With no light the buffer's redraws are skipped, even if its camera renders again.
  buffer->lightSource = nullptr;
  if (engine::Camera* camera = buffer->bufferCamera.get()) camera->SetEnabled(false);
}
