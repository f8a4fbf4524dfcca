/*
 * Turns the ball's entry into a point for the side that does not defend this goal, finding the
 * manager by name at each hit.
 */
#include "game/gameplay/goal.h"

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider2d.h"
#include "game/gameplay/in_game_manager.h"

void Goal::OnTriggerEnter2D(engine::Collider2D* other) {
  if (!other || !other->gameObject()->CompareTag("Ball")) return;
  engine::GameObject* managerObject = engine::GameObject::Find("InGameManager");
  InGameManager* manager = managerObject ? managerObject->GetComponent<InGameManager>() : nullptr;
  // Without a manager nothing serves again either, so the ball flies on.
  if (!manager) {
    engine::Debug::LogWarning("Goal: no InGameManager in the scene; the point is not counted", this);
    return;
  }
  if (isPlayer1Goal)
    manager->Player2Scored();
  else
    manager->Player1Scored();
}
