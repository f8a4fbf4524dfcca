/*
 * Helpers shared by the menus for moving the interface selection and switching pad hints.
 */
#include "game/menu/menu_controls.h"

#include "engine/core/game_object.h"
#include "engine/ui/event_system.h"
#include "game/gameplay/global_game_state.h"

void ReselectControl(engine::GameObject* control) {
  engine::EventSystem* events = engine::EventSystem::current();
  if (!events) return;
  events->SetSelectedGameObject(nullptr);
  events->SetSelectedGameObject(control);
}

void UpdateGamepadLayer(engine::GameObject* layer, engine::GameObject* selectOnShow) {
  if (!layer) return;
  bool gamepad = GlobalGameState::gInputMode == InputMode::GAMEPAD;
  // Acts only when layer and input mode disagree. Reselecting on every frame would pull the
  // player's selection back to selectOnShow.
  if (gamepad && !layer->activeSelf()) {
    layer->SetActive(true);
    if (selectOnShow) ReselectControl(selectOnShow);
  } else if (!gamepad && layer->activeSelf()) {
    layer->SetActive(false);
  }
}
