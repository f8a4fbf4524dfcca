/*
 * Describes the game's controls as a list of axis entries and hands it to the engine's input. Two
 * helpers fill the entries, one for pad axes and one for key pairs, and several entries may share
 * a name so that different devices feed the same control.
 */
#include "game/services/game_input.h"

#include "engine/input/input.h"

namespace {

constexpr int kStickX = 0, kStickY = 1, kDpadX = 6, kDpadY = 7;
// A resting stick reads a little off centre; below this it is 0.
constexpr float kStickDeadZone = 0.19f;

// Axis comes before pad here, and both are plain ints, so swapped arguments would still compile.
// PadAxis("VerticalP2", kDpadY, 2) gives axis 7 on joyNum 2.
engine::InputAxis PadAxis(const char* name, int axis, int pad) {
  engine::InputAxis a;
  a.name = name;
  a.type = engine::AxisType::PadAxis;
  a.axis = axis;
  a.joyNum = pad;
  a.deadZone = kStickDeadZone;
  return a;
}

engine::InputAxis Keys(const char* name, engine::KeyCode negative, engine::KeyCode positive) {
  engine::InputAxis a;
  a.name = name;
  a.negativeButton = negative;
  a.positiveButton = positive;
  a.snap = true;
  return a;
}

}  // namespace

engine::InputConfiguration GameInputConfiguration() {
  using engine::KeyCode;
  // One entry holds a positive key and one alternative. Escape and JoystickButton1 fill both, so
  // JoystickButton6 needs a second "Cancel" entry.
  engine::InputAxis cancel = Keys("Cancel", KeyCode::None, KeyCode::Escape);
  cancel.altPositiveButton = KeyCode::JoystickButton1;
  return {
      PadAxis("Vertical", kStickY, 1),   PadAxis("Vertical", kDpadY, 1),
      PadAxis("Horizontal", kStickX, 1), PadAxis("Horizontal", kDpadX, 1),
      PadAxis("VerticalP2", kStickY, 2), PadAxis("VerticalP2", kDpadY, 2),
      Keys("Vertical0", KeyCode::S, KeyCode::W), Keys("Vertical1", KeyCode::DownArrow, KeyCode::UpArrow),
      cancel,
      Keys("Cancel", KeyCode::None, KeyCode::JoystickButton6),  // a pad's Back button too
  };
}

void InstallGameInput() { engine::Input::SetConfiguration(GameInputConfiguration()); }
