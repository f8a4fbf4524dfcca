/*
 * Hands out additive quads to lights and lit sprites and grows the pool when none is free. Pull
 * searches the list of enabled quads, first by owner and then by the free flag, and falls back to
 * AddBuffer. Quads come back through their own Free(), not through a call here.
 */
#include "lighting/pipeline/mesh_renderer_manager.h"

#include <string>
#include <vector>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "lighting/manager/lighting_manager_2d.h"
#include "lighting/settings/lighting2d.h"

MeshRendererManager* MeshRendererManager::Get() {
  if (instance) return instance.get();
  if (MeshRendererManager* found = engine::FindObjectOfType<MeshRendererManager>()) {
    instance = found;
    return found;
  }
  LightingManager2D* manager = LightingManager2D::Get();
  engine::GameObject* go = engine::GameObject::Create("MeshRenderer Manager");
  go->layer = LightingManager2D::lightingLayer;
  go->transform()->SetParent(manager->transform());
  go->AddComponent<MeshRendererManager>();  // records itself as the instance when it wakes
  return instance.get();
}

void MeshRendererManager::Awake() {
  instance = this;
  // Destroying a quad takes it out of the registry: walk handles to their objects instead.
  std::vector<engine::Ref<engine::GameObject>> leftOver;
  for (LightingMeshRenderer* quad : engine::FindObjectsOfType<LightingMeshRenderer>())
    leftOver.emplace_back(quad->gameObject());
  // A handle reads as none once its object is gone, so an object destroyed along with an earlier
  // one is skipped.
  for (auto& go : leftOver)
    if (go) engine::Object::DestroyImmediate(go.get());
}

LightingMeshRenderer* MeshRendererManager::AddBuffer(engine::Behaviour* source) {
  MeshRendererManager* pool = Get();
  if (!pool) {
    engine::Debug::LogError("Lighting Manager Instance is Out-Dated.");
    engine::Debug::LogError("Try Re-Initializing 'Dirivevu Rezoder 2O' Component");
    return nullptr;
  }
  // The count is taken before the new quad registers: with three enabled quads the new one is
  // named "Mesh Renderer 3".
  engine::GameObject* go = engine::GameObject::Create("Mesh Renderer " + std::to_string(LightingMeshRenderer::GetCount()));
  go->transform()->SetParent(pool->transform());
  go->layer = LightingManager2D::lightingLayer;
  auto* quad = go->AddComponent<LightingMeshRenderer>();
  if (!quad) return nullptr;
  // Fills meshRenderer and meshFilter, without which the quad's update calls cannot show anything.
  quad->Initialize();
  quad->owner = source;
  quad->free = false;
  return quad;
}

LightingMeshRenderer* MeshRendererManager::Pull(engine::Behaviour* source) {
  if (!Lighting2D::commonSettings.drawAdditiveLights) return nullptr;
  // The search by owner must finish before a free quad is considered, or an owner could be given a
  // second quad while it still holds one further down the list.
  for (LightingMeshRenderer* quad : LightingMeshRenderer::GetList())
    if (quad->owner.get() == source) {
      quad->gameObject()->SetActive(true);
      return quad;
    }
  for (LightingMeshRenderer* quad : LightingMeshRenderer::GetList())
    if (quad->free) {
      // Cleared at once, so that another Pull in the same frame does not hand out this quad again.
      quad->free = false;
      quad->owner = source;
      quad->gameObject()->SetActive(true);
      return quad;
    }
  return AddBuffer(source);
}
