/*
 * Ties each scene name to its builder function, which is passed by address and not called here.
 */
#include "game/scenes/scenes.h"

#include "engine/core/scene_manager.h"
#include "game/scenes/in_game_scene.h"
#include "game/scenes/menu_scene.h"
#include "game/scenes/showcase_scene.h"

void RegisterScenes() {
  engine::SceneManager::RegisterScene("Menu", BuildMenuScene);
  engine::SceneManager::RegisterScene("InGame", BuildInGameScene);
  engine::SceneManager::RegisterScene("Showcase", BuildShowcaseScene);
}
