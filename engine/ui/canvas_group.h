#pragma once
#include "engine/core/component.h"

namespace engine {

class GameObject;

// Settings shared by everything under an object: alpha multiplies the colour alpha of every
// graphic below; with interactable off no control below reacts; with blocksRaycasts off the
// pointer passes through. Nested groups combine; a disabled group has no effect.
class CanvasGroup : public Behaviour {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;

  // The product of the alphas of the groups at and above `go`, clamped to [0, 1] each.
  static float AlphaAt(const GameObject* go);
  static bool InteractableAt(const GameObject* go);
  static bool BlocksRaycastsAt(const GameObject* go);
};

}  // namespace engine
