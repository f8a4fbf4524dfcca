#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/vector.h"
#include "engine/ui/selectable.h"

namespace engine {

class GameObject;

// A pointer present this frame: the mouse (id < 0) or a touch (its finger id).
struct UIPointer {
  int id;
  Vector2 position;  // screen pixels, origin bottom left
  bool held;         // mouse button 0 down, or the finger on the screen (false in its last frame)
};

// One frame of what the player did, as the event system needs it.
struct UIInputFrame {
  Vector2 move;         // navigation axes, each in [-1, 1]
  bool submit = false;  // the submit key or pad button went down
  std::vector<UIPointer> pointers;
};

// Routes the player's input to the controls and keeps the selected control.
// The first live event system is the current one; an inactive one does nothing.
// Each frame it reads engine::Input: the mouse (button 0) and the touches point; the arrow
// keys, the "Horizontal" and "Vertical" axes (when configured) and the pad's d-pad move;
// Return (without Alt) and pad button 0 submit.
//
// Pointers: the control under the mouse is highlighted; a press selects the control under
// it (or clears the selection over anything else); a release over the control that was
// pressed clicks it. A touch acts like a mouse that hovers only while the finger is down.
// Navigation: a move beyond 0.6 along its larger axis moves the selection at once, then
// repeats after repeatDelay at inputActionsPerSecond while held (real time, so it works
// while the game is paused). Submit clicks the selected button.
class EventSystem : public Behaviour {
 public:
  bool sendNavigationEvents = true;
  float repeatDelay = 0.5f;
  float inputActionsPerSecond = 10;

  static EventSystem* current();

  GameObject* currentSelectedGameObject() const { return selected_.get(); }
  // Deselects the old control and selects the new one; none clears the selection.
  // Selecting what is already selected does nothing.
  void SetSelectedGameObject(GameObject* go);

  // Moves nothing until every direction has been let go: a selection made by code (a screen
  // that opens while a key is held for something else) stays where it was put.
  void IgnoreHeldMove() { ignoreHeldMove_ = true; }

  // Handles one frame of input.
  void Process(const UIInputFrame& frame);
  // This frame's input from engine::Input.
  static void ReadInput(UIInputFrame& frame);

  void Update() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct PointerState {
    int id;
    bool held = false;
    bool seen = false;
    Ref<Selectable> hovered;
    Ref<Selectable> pressed;
  };
  void ProcessPointers(const std::vector<UIPointer>& pointers);
  void Hover(PointerState& state, Selectable* over);
  void Press(PointerState& state, Selectable* over);
  void Release(PointerState& state, Selectable* over);
  void SendMove(Vector2 move);
  void SendSubmit();
  // The first live control on the selected object.
  template <class T>
  T* SelectedLive() const;

  UIInputFrame frame_;  // reused each frame
  Ref<GameObject> selected_;
  bool selecting_ = false;
  std::vector<PointerState> pointers_;
  MoveDirection lastMove_ = MoveDirection::None;
  float nextMoveTime_ = 0;
  bool ignoreHeldMove_ = false;
};

}  // namespace engine
