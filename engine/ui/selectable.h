#pragma once
#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/vector.h"

namespace engine {

class Graphic;
class Selectable;

enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };
enum class MoveDirection { Left, Up, Right, Down, None };

// Tints of a control's target graphic, one per state.
struct ColorBlock {
  Color normalColor{1, 1, 1, 1};
  Color highlightedColor{0.9607843f, 0.9607843f, 0.9607843f, 1};
  Color pressedColor{0.7843137f, 0.7843137f, 0.7843137f, 1};
  Color selectedColor{0.9607843f, 0.9607843f, 0.9607843f, 1};
  Color disabledColor{0.7843137f, 0.7843137f, 0.7843137f, 0.5f};
  float colorMultiplier = 1;
};

// Where a move of the selection goes from a control.
struct Navigation {
  enum class Mode { None, Horizontal, Vertical, Automatic, Explicit };
  Mode mode = Mode::Automatic;
  // Targets for Mode::Explicit.
  Ref<Selectable> selectOnUp, selectOnDown, selectOnLeft, selectOnRight;
};

// A control the pointer, the keyboard and the pad can reach. It shows its state by tinting
// its target graphic: disabled over pressed over selected over highlighted (pointer over it)
// over normal. The event system calls the On* handlers.
class Selectable : public Behaviour {
 public:
  bool interactable = true;
  ColorBlock colors;
  Navigation navigation;
  Ref<Graphic> targetGraphic;  // none: the graphic on this object

  // Interactable, and allowed by every canvas group above.
  bool IsInteractable() const;
  SelectionState currentSelectionState() const;
  // The control a move goes to from here, or none.
  Selectable* FindSelectableOnMove(MoveDirection dir) const;
  // Makes this the current event system's selection.
  void Select();

  // Every live control, in enabling order.
  static const std::vector<Selectable*>& allSelectables();

  virtual void OnPointerEnter();
  virtual void OnPointerExit();
  virtual void OnPointerDown();
  virtual void OnPointerUp();
  virtual void OnSelect();
  virtual void OnDeselect();
  // Moves the selection to the control in that direction.
  virtual void OnMove(MoveDirection dir);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 protected:
  // Re-tints the target graphic for the current state.
  void RefreshState();

 private:
  Selectable* FindSelectable(Vector2 dir) const;
  Graphic* Target() const;
  bool pointerInside_ = false;
  bool pointerDown_ = false;
  bool hasSelection_ = false;
};

}  // namespace engine
