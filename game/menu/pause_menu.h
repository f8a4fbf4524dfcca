#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/coroutine.h"
#include "engine/core/object.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

// The match's pause menu. Its object is inactive while the menu is off; its direct children
// are the menu's controls. Resuming hides them and counts "3", "2", "1", "Go!" in real time,
// and only "Go!" unfreezes the match.
class PauseMenu : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> resumeFirstBtn;
  engine::Ref<engine::GameObject> gamepadLayer;
  // Must not lie under one of the direct children, which are hidden while counting.
  engine::Ref<engine::Text> cooldownCounter;

  int counterVal = -1;     // -1: no countdown
  int currentRoutine = 0;  // the pending countdown step's routine; 0: none yet
  bool isVisible = false;

  void Start() override;
  void Update() override;

  void Open();
  void Resume();
  void Exit();
  // Switches the menu off at once, countdown and all, leaving the time scale alone.
  void Close();
  bool IsVisible() const { return isVisible; }
  bool IsActive() const;

  void UpdateCooldown();
  void InvokeRealTime(std::string functionName, float delay);
  engine::Coroutine InvokeRealTimeHelper(std::string functionName, float delay);

 private:
  void SetControlsActive(bool active);
  void ShowCounter(const std::string& text);
  // Runs the operation of that name (the countdown step is the only one).
  void Invoke(const std::string& functionName);
};
