/*
 * Builds the list of named axes and buttons and passes it to the engine's input. Helpers fill one
 * entry each for a pad axis, a pair of keys or a single button, and entries with the same name
 * serve one control from several sources.
 */
#include "game/services/input_configuration.h"

#include "engine/input/input.h"

using engine::AxisType;
using engine::InputAxis;
using engine::KeyCode;

namespace {

// Pad axes: 0/1 left stick x/y, 6/7 d-pad x/y (y up is +1).
constexpr int kStickX = 0, kStickY = 1, kDpadX = 6, kDpadY = 7;
constexpr float kPadDeadZone = 0.19f;

// Pad comes before axis, both as ints, so a mix-up would compile unnoticed: PadAxis("Vertical", 1,
// kDpadY) means joyNum 1 and axis 7. The dead zone is set for d-pad entries as well as sticks.
InputAxis PadAxis(const char* name, int pad, int axis) {
  InputAxis a;
  a.name = name;
  a.type = AxisType::PadAxis;
  a.joyNum = pad;
  a.axis = axis;
  a.deadZone = kPadDeadZone;
  return a;
}

InputAxis Keys(const char* name, KeyCode negative, KeyCode positive) {
  InputAxis a;
  a.name = name;
  a.negativeButton = negative;
  a.positiveButton = positive;
  a.snap = true;
  return a;
}

// Sets no negative key, as a button has one direction only. An entry has room for two keys, so the
// three for "Cancel" are spread over two entries.
InputAxis Button(const char* name, KeyCode key, KeyCode alt = KeyCode::None) {
  InputAxis a;
  a.name = name;
  a.positiveButton = key;
  a.altPositiveButton = alt;
  return a;
}

}  // namespace

engine::InputConfiguration GameInputConfiguration() {
  return {
      PadAxis("Vertical", 1, kStickY),
      PadAxis("Vertical", 1, kDpadY),
      PadAxis("VerticalP2", 2, kStickY),
      PadAxis("VerticalP2", 2, kDpadY),
      Keys("Vertical0", KeyCode::S, KeyCode::W),
      Keys("Vertical1", KeyCode::DownArrow, KeyCode::UpArrow),
      PadAxis("Horizontal", 1, kStickX),
      PadAxis("Horizontal", 1, kDpadX),
      Button("Cancel", KeyCode::Escape, KeyCode::JoystickButton6),
      Button("Cancel", KeyCode::JoystickButton1),
  };
}

void ApplyGameInputConfiguration() { engine::Input::SetConfiguration(GameInputConfiguration()); }
