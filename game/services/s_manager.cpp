/*
 * Chooses a starting input mode by whether a joystick is listed, then moves between pad and mouse
 * mode according to which device was used. The previous frame's pointer position is the state this
 * rests on: Awake takes the first one, and Update compares against it before replacing it.
 */
#include "game/services/s_manager.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "game/gameplay/global_game_state.h"

using engine::Input;
using engine::KeyCode;

void SManager::Awake() {
  if (!Instance) Instance = this;
  else if (Instance.get() != this) engine::Object::Destroy(gameObject());
  // A copy brought by a later scene still detects the input mode afresh.
  lastMouseCoordinate = Input::mousePosition();
  if (!Input::GetJoystickNames().empty()) {
    GlobalGameState::gInputMode = InputMode::GAMEPAD;
    engine::Cursor::visible = false;
    GlobalGameState::gHasGamepad = true;
  } else {
    GlobalGameState::gInputMode = InputMode::PC;
  }
  engine::Object::DontDestroyOnLoad(gameObject());
}

bool SManager::PadUsedThisFrame() {
  for (KeyCode button : {KeyCode::Joystick1Button0, KeyCode::Joystick1Button1, KeyCode::Joystick1Button2,
                         KeyCode::Joystick1Button3})
    if (Input::GetKeyDown(button)) return true;
  // The absolute value lets both directions count, and the dead zone filters out small readings:
  // -0.3 is use, 0.2 is not.
  for (const char* axis : {"Vertical", "Horizontal"})
    if (std::fabs(Input::GetAxis(axis)) > defaultDeadzone) return true;
  return false;
}

void SManager::Update() {
  InputMode& mode = GlobalGameState::gInputMode;
  engine::Vector3 mouse = Input::mousePosition();
  if (mode == InputMode::GAMEPAD || mode == InputMode::KEYBOARD) {
    // The first Update never switches to the mouse, so a pointer jump between Awake and that frame
    // is not taken for the player's hand.
    if (engine::Vector3::Distance(mouse, lastMouseCoordinate) > defaultDeadzone && !firstFrame) {
      mode = InputMode::PC;
      engine::Cursor::visible = true;
    }
  } else if (mode == InputMode::PC && !Input::GetJoystickNames().empty() && PadUsedThisFrame()) {
    mode = InputMode::GAMEPAD;
    engine::Cursor::visible = false;
  }
  firstFrame = false;
  lastMouseCoordinate = mouse;
}

void SManager::UnlockAchievement(const std::string& /*achievementID*/) {}
