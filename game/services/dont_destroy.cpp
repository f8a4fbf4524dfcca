#include "game/services/dont_destroy.h"

#include "engine/core/game_object.h"

void DontDestroy::Awake() {
  if (engine::GameObject::FindGameObjectsWithTag("Music").size() > 1) engine::Object::Destroy(gameObject());
  engine::Object::DontDestroyOnLoad(gameObject());
}
