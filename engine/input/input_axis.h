#pragma once
#include <string>
#include <vector>

#include "engine/input/key_code.h"

namespace engine {

enum class AxisType { KeyOrButton, PadAxis };

// One entry of the input configuration. Several entries may share a name: the axis reads the
// entry with the largest magnitude, and a button is down when any entry's key went down.
struct InputAxis {
  std::string name;
  AxisType type = AxisType::KeyOrButton;
  // KeyOrButton: keys (or pad buttons) that push the value to −1 and +1.
  KeyCode negativeButton = KeyCode::None;
  KeyCode positiveButton = KeyCode::None;
  KeyCode altNegativeButton = KeyCode::None;
  KeyCode altPositiveButton = KeyCode::None;
  // Smoothing of GetAxis for keys: units per second towards the target, and back to 0.
  float sensitivity = 3;
  float gravity = 3;
  // Snap: reversing direction starts from 0 instead of sliding through it.
  bool snap = false;
  // PadAxis: axis number (see the README for the mapping), pad 1.. or 0 for any pad.
  int axis = 0;
  int joyNum = 0;
  // PadAxis: magnitudes at or below this read as 0.
  float deadZone = 0.001f;
  bool invert = false;
};

using InputConfiguration = std::vector<InputAxis>;

}  // namespace engine
