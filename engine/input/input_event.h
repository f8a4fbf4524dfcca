#pragma once
#include <string>

#include "engine/core/vector.h"
#include "engine/input/key_code.h"

namespace engine {

// One change of an input device, as both sources (SDL events and input scripts) report it.
// Positions are in screen pixels with the origin at the bottom left. Touches and pads are
// named by a device id: the source's finger or pad id, not the engine's numbering.
struct InputEvent {
  enum class Type {
    KeyDown, KeyUp,
    MouseMove, MouseDown, MouseUp, MouseWheel,
    TouchDown, TouchMove, TouchUp,
    PadConnect, PadDisconnect, PadButtonDown, PadButtonUp, PadAxis,
  };
  Type type = Type::KeyDown;
  KeyCode key = KeyCode::None;  // key events
  int id = 0;                   // mouse button (0 left, 1 right, 2 middle), finger or pad id
  int index = 0;                // pad button or pad axis number
  Vector2 position;             // mouse and touch events
  float value = 0;              // pad axis value in [−1, 1]; wheel steps (up is positive)
  std::string name;             // pad name

  bool operator==(const InputEvent&) const = default;
};

}  // namespace engine
