#include "lighting/manager/lighting_manager_2d.h"

#include "engine/core/game_object.h"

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

void LightingManager2D::Initialize() {
  instance = this;
  transform()->SetPosition({0, 0, 0});
}
