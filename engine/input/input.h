#pragma once
#include <string>
#include <vector>

#include "engine/core/vector.h"
#include "engine/input/input_axis.h"
#include "engine/input/input_event.h"
#include "engine/input/key_code.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;  // small number, the lowest free one when the finger went down
  Vector2 position;  // pixels, origin bottom left
  Vector2 deltaPosition;
  TouchPhase phase = TouchPhase::Began;
};

// This frame's input. Key and button edges (…Down, …Up) hold for the frame of the change.
// The frame's state is built in the Input phase from SDL events (windowed) and the input
// script (`--input`), both through Apply.
class Input {
 public:
  // Adds the Input phase of the frame loop. Safe to call more than once.
  static void Install();

  static void SetConfiguration(InputConfiguration axes);
  static const InputConfiguration& configuration();

  // Named axes in [−1, 1]: smoothed by sensitivity and gravity, or raw. An unknown name logs
  // one error and reads 0.
  static float GetAxis(const std::string& name);
  static float GetAxisRaw(const std::string& name);
  static bool GetButton(const std::string& name);
  static bool GetButtonDown(const std::string& name);
  static bool GetButtonUp(const std::string& name);

  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  static bool anyKey();
  static bool anyKeyDown();

  static Vector3 mousePosition();  // pixels, origin bottom left
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  // Wheel steps turned this frame (up and away from the player positive).
  static float mouseScrollDelta();

  // Most fingers down at once; a touch-down past them cancels the finger down longest.
  static constexpr int kMaxTouches = 16;
  // Current touches, in the order the fingers went down. The mouse is never a touch.
  static int touchCount();
  static Touch GetTouch(int index);
  static const std::vector<Touch>& touches();

  // One name per pad slot (pad 1 first); a slot left by a pad that went away reads "" while
  // a later slot is still in use.
  static std::vector<std::string> GetJoystickNames();
  // The raw value (no dead zone) of an axis of pad 1.., or of any pad (0): the largest in magnitude.
  static float GetPadAxis(int pad, int axis);

  // Feeding the state. BeginFrame ends last frame's edges, Apply adds one event, EndFrame
  // smooths the axes over `seconds`.
  static void BeginFrame();
  static void Apply(const InputEvent& event);
  static void EndFrame(float seconds);
  // Forgets every device and the configuration (tests, start-up); the event filter stays.
  static void Reset();

  // A tool drawn over the game (the inspector) sees every event before the game does. The
  // filter returns true for an event that is its own: that event then changes nothing here.
  // It should let releases through, so that nothing stays held for the game. None: no filter.
  using EventFilter = bool (*)(const InputEvent& event);
  static void SetEventFilter(EventFilter filter);
};

// Whether the mouse pointer is shown (windowed runs apply it in the Input phase).
struct Cursor {
  static inline bool visible = true;
};

}  // namespace engine
