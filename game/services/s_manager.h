#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/vector.h"

// App-wide services: keeps the input mode on the device the player is using, shows or hides
// the pointer to match, and offers the achievement hook.
class SManager : public engine::Behaviour {
 public:
  static inline engine::Ref<SManager> Instance;

  static constexpr float defaultDeadzone = 0.25f;

  engine::Vector3 lastMouseCoordinate{0, 0, 0};
  bool firstFrame = true;

  void Awake() override;
  void Update() override;

  // No platform achievement service is bound.
  void UnlockAchievement(const std::string& achievementID);

 private:
  static bool PadUsedThisFrame();
};
