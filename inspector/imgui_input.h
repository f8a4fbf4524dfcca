#pragma once
#include <array>
#include <vector>

#include "engine/core/rect.h"
#include "engine/core/vector.h"
#include "engine/input/input_event.h"
#include "engine/input/key_code.h"

struct ImGuiIO;

// What the inspector's windows get of the input, and what the game below keeps. Every event
// passes here first (as the input layer's filter, while the inspector is open): the pointer is
// the inspector's over its windows and while one of its controls is held; keys and pads are
// its own while one of its windows has the focus. Releases always reach the game too, so
// nothing stays held there. Scripts and SDL events come the same way, so headless runs drive
// the windows exactly as a player would.
class ImGuiInput {
 public:
  // Records the event for the windows; true when the game must not see it.
  bool Take(const engine::InputEvent& event);
  // This frame's input into ImGui (screen `height` pixels: ImGui's y runs down).
  void NewFrame(ImGuiIO& io, float height);
  // What the frame just drawn leaves for the next frame's events: the windows' rectangles
  // (ImGui's pixels, y down), whether a control is held and whether a window has the focus.
  void EndFrame(float height);
  // Everything released (the inspector closes).
  void Clear();

  bool focused() const { return focused_; }
  // Whether a point (screen pixels, origin bottom left) lies on one of the windows.
  bool OverWindows(engine::Vector2 point) const;

 private:
  static constexpr int kButtons = 3;
  static constexpr std::size_t kKeys = static_cast<std::size_t>(engine::KeyCode::Count);

  void QueueCharacter(engine::KeyCode key);
  void FeedPads(ImGuiIO& io) const;

  engine::Vector2 pointer_{-1e6f, -1e6f};  // screen pixels, origin bottom left
  std::array<bool, kButtons> held_{}, pressed_{};  // pressed: went down since the last frame
  std::array<bool, kKeys> keys_{}, keysPressed_{};
  float wheel_ = 0;  // steps since the last frame
  std::vector<unsigned> characters_;
  int pointerFinger_ = -1;  // the touch that stands for the left button
  std::array<bool, engine::kPadButtonCount> padButtons_{};  // of any pad
  std::array<float, engine::kPadAxisCount> padAxes_{};      // the last value any pad gave
  std::vector<engine::Rect> windows_;  // bottom-left origin
  bool active_ = false;
  bool focused_ = false;
};
