/*
 * Freezes the match by setting the time scale to 0 and brings it back through a countdown that
 * runs on real time. Open and Resume switch between visible controls and counting; UpdateCooldown
 * then reschedules itself by name through InvokeRealTime until it switches the object off. While
 * counting, isVisible is already false but the object is still active, so a further pause press in
 * Update goes to Open, which drops the pending step and freezes again.
 */
#include "game/menu/pause_menu.h"

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text.h"
#include "game/gameplay/global_game_state.h"
#include "game/menu/menu_controls.h"
#include "game/services/audio_manager.h"

namespace {
void PlayClick() {
  if (AudioManager::instance) AudioManager::instance->PlaySound(0);
}
}  // namespace

void PauseMenu::Start() {
  if (GlobalGameState::gInputMode == InputMode::GAMEPAD && gamepadLayer) gamepadLayer->SetActive(true);
}

void PauseMenu::Update() {
  if (isVisible) UpdateGamepadLayer(gamepadLayer.get(), resumeFirstBtn.get());
  if (engine::Input::GetButtonDown("Cancel") || engine::Input::GetKeyDown(engine::KeyCode::Joystick1Button7)) {
    if (isVisible) Resume();
    else Open();
  }
}

bool PauseMenu::IsActive() const { return gameObject()->activeSelf(); }

void PauseMenu::Open() {
  if (currentRoutine) StopCoroutine(currentRoutine);
  engine::Time::timeScale = 0;
  gameObject()->SetActive(true);
  ShowCounter("");
  counterVal = -1;
  isVisible = true;
  SetControlsActive(true);
  ReselectControl(resumeFirstBtn.get());
  // A direction held while the menu opened (the stick steering the paddle) does not move the
  // selection away from Resume.
  if (engine::EventSystem* events = engine::EventSystem::current()) events->IgnoreHeldMove();
}

void PauseMenu::Resume() {
  PlayClick();
  isVisible = false;
  SetControlsActive(false);
  // Starts at 4 because UpdateCooldown lowers the value before showing it: the calls see 4, 3, 2,
  // 1, 0 and give "3", "2", "1", "Go!" and the switch-off, so play restarts after about three
  // seconds and the text goes a second later.
  counterVal = 4;
  UpdateCooldown();
}

void PauseMenu::Exit() {
  PlayClick();
  // Open froze game time, so it is set running again before the menu scene loads.
  engine::Time::timeScale = 1;
  engine::SceneManager::LoadScene("Menu");
}

void PauseMenu::Close() {
  if (currentRoutine) StopCoroutine(currentRoutine);
  ShowCounter("");
  counterVal = -1;
  isVisible = false;
  gameObject()->SetActive(false);
}

void PauseMenu::UpdateCooldown() {
  int old = counterVal;
  counterVal = old - 1;
  if (old == 0) {
    ShowCounter("");
    gameObject()->SetActive(false);
    return;
  }
  if (old == 1) {
    ShowCounter("Go!");
    engine::Time::timeScale = 1;
  } else {
    ShowCounter(std::to_string(counterVal));
  }
  InvokeRealTime("UpdateCooldown", 1);
}

void PauseMenu::InvokeRealTime(std::string functionName, float delay) {
  currentRoutine = StartCoroutine(InvokeRealTimeHelper(std::move(functionName), delay));
}

// The name is taken by value, so the coroutine keeps its own copy across the waits.
engine::Coroutine PauseMenu::InvokeRealTimeHelper(std::string functionName, float delay) {
  // Unscaled frame time runs on while the match is frozen.
  float elapsed = 0;
  while (elapsed < delay) {
    elapsed += engine::Time::unscaledDeltaTime;
    co_await engine::WaitForNextFrame{};
  }
  Invoke(functionName);
}

void PauseMenu::Invoke(const std::string& functionName) {
  if (functionName == "UpdateCooldown") UpdateCooldown();
  else engine::Debug::LogError("PauseMenu has no operation " + functionName, this);
}

void PauseMenu::SetControlsActive(bool active) {
  // Handles are gathered first, so a child that vanishes while others are switched is skipped.
  std::vector<engine::Ref<engine::GameObject>> children;
  for (engine::Transform* child : transform()->children()) children.emplace_back(child->gameObject());
  for (auto& child : children)
    if (child) child->SetActive(active);
}

void PauseMenu::ShowCounter(const std::string& text) {
  if (cooldownCounter) cooldownCounter->text = text;
}
