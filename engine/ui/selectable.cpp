/*
 * Turns pointer and selection events into three flags, derives one state from them and shows it as
 * a tint on the target graphic. Enabling adds a control to a shared registry of raw pointers and
 * disabling removes it, so entries must not outlive that span. A move runs from OnMove through
 * FindSelectableOnMove to an explicit target or a geometric search of the registry, and the result
 * goes to the event system. LateUpdate refreshes the tint again because interactability and
 * colours can change without any event.
 */
#include "engine/ui/selectable.h"

#include <algorithm>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {
// A function-local static is built on first use, so registering does not depend on the order in
// which globals are initialised.
std::vector<Selectable*>& Registry() {
  static std::vector<Selectable*> all;
  return all;
}

// The point where a ray from the centre in `dir` leaves the rectangle.
Vector2 PointOnRectEdge(const Rect& r, Vector2 dir) {
  // Scaling the larger component to 1 makes the offset reach an edge: (1, 0) on a 100 x 40
  // rectangle gives the centre plus (50, 0). A zero direction skips the division and stays at the
  // centre.
  float m = std::max(std::abs(dir.x), std::abs(dir.y));
  if (m > 0) dir = dir / m;
  return r.center() + Vector2{r.width * dir.x * 0.5f, r.height * dir.y * 0.5f};
}

Vector2 DirectionOf(MoveDirection dir) {
  switch (dir) {
    case MoveDirection::Left: return {-1, 0};
    case MoveDirection::Right: return {1, 0};
    case MoveDirection::Up: return {0, 1};
    case MoveDirection::Down: return {0, -1};
    case MoveDirection::None: break;
  }
  return {};
}
}  // namespace

bool Selectable::IsInteractable() const { return interactable && CanvasGroup::InteractableAt(gameObject()); }

// The order of the tests is the priority, so a control that is held, selected and hovered reports
// Pressed. Disabled only masks the flags; they count again once the control is interactable.
SelectionState Selectable::currentSelectionState() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  if (pointerDown_) return SelectionState::Pressed;
  if (hasSelection_) return SelectionState::Selected;
  if (pointerInside_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

Selectable* Selectable::FindSelectableOnMove(MoveDirection dir) const {
  using Mode = Navigation::Mode;
  const Navigation& n = navigation;
  bool horizontal = dir == MoveDirection::Left || dir == MoveDirection::Right;
  switch (n.mode) {
    case Mode::None: return nullptr;
    // Explicit targets are returned without the interactable and mode tests that the search
    // applies.
    case Mode::Explicit:
      switch (dir) {
        case MoveDirection::Left: return n.selectOnLeft.get();
        case MoveDirection::Right: return n.selectOnRight.get();
        case MoveDirection::Up: return n.selectOnUp.get();
        case MoveDirection::Down: return n.selectOnDown.get();
        case MoveDirection::None: return nullptr;
      }
      return nullptr;
    case Mode::Horizontal:
      if (!horizontal) return nullptr;
      break;
    case Mode::Vertical:
      if (horizontal) return nullptr;
      break;
    case Mode::Automatic: break;
  }
  // None can get this far in Vertical and Automatic mode, since only Horizontal turns it away
  // above.
  return dir == MoveDirection::None ? nullptr : FindSelectable(DirectionOf(dir));
}

// The best candidate lies far along `dir` and close: score = along / distance².
Selectable* Selectable::FindSelectable(Vector2 dir) const {
  Vector2 from = PointOnRectEdge(GetComponent<RectTransform>()->ScreenRect(), dir);
  Selectable* best = nullptr;
  float bestScore = -std::numeric_limits<float>::infinity();
  for (Selectable* s : Registry()) {
    if (s == this || !s->IsInteractable() || s->navigation.mode == Navigation::Mode::None) continue;
    // The distance runs from the edge of this control to the centre of the other one.
    Vector2 to = s->GetComponent<RectTransform>()->ScreenRect().center() - from;
    float along = Vector2::Dot(dir, to);
    // Drops candidates behind or exactly sideways, and with them a zero distance that would divide
    // by zero below.
    if (along <= 0) continue;
    // Moving right, a control at offset (100, 0) scores 100 / 10000 = 0.01 and one at (50, 50)
    // scores 50 / 5000 = 0.01. On such a tie the strict comparison keeps the one enabled earlier.
    float score = along / to.sqrMagnitude();
    if (score > bestScore) {
      bestScore = score;
      best = s;
    }
  }
  return best;
}

void Selectable::Select() {
  if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(gameObject());
}

const std::vector<Selectable*>& Selectable::allSelectables() { return Registry(); }

void Selectable::OnPointerEnter() {
  pointerInside_ = true;
  RefreshState();
}

void Selectable::OnPointerExit() {
  pointerInside_ = false;
  RefreshState();
}

void Selectable::OnPointerDown() {
  // A press selects the control, as keyboard navigation would.
  if (IsInteractable() && navigation.mode != Navigation::Mode::None) Select();
  // Recorded even while the control is not interactable, so it shows Pressed if it becomes
  // interactable during the press.
  pointerDown_ = true;
  RefreshState();
}

void Selectable::OnPointerUp() {
  pointerDown_ = false;
  RefreshState();
}

void Selectable::OnSelect() {
  hasSelection_ = true;
  RefreshState();
}

void Selectable::OnDeselect() {
  hasSelection_ = false;
  RefreshState();
}

void Selectable::OnMove(MoveDirection dir) {
  Selectable* next = FindSelectableOnMove(dir);
  // An explicit target may be inactive or disabled; the selection then stays where it is.
  if (next && next->isActiveAndEnabled())
    if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(next->gameObject());
}

// FindSelectable uses the rectangle of this control and of registered ones without a null check,
// so it has to exist before OnEnable registers the control.
void Selectable::Awake() { RectTransform::Of(gameObject()); }

void Selectable::OnEnable() {
  Registry().push_back(this);
  // Coming back while still the selection shows it again.
  EventSystem* es = EventSystem::current();
  hasSelection_ = es && es->currentSelectedGameObject() == gameObject();
  RefreshState();
}

void Selectable::OnDisable() {
  std::erase(Registry(), this);
  // Cleared so that a control enabled again does not come back hovered or pressed; OnEnable reads
  // the selection anew from the event system.
  pointerInside_ = pointerDown_ = hasSelection_ = false;
  if (Graphic* g = Target()) g->CrossFadeColor(Color::white());
}

void Selectable::LateUpdate() { RefreshState(); }

Graphic* Selectable::Target() const { return targetGraphic ? targetGraphic.get() : GetComponent<Graphic>(); }

void Selectable::RefreshState() {
  Graphic* g = Target();
  if (!g) return;
  const ColorBlock& c = colors;
  Color tint = c.normalColor;
  switch (currentSelectionState()) {
    case SelectionState::Normal: break;
    case SelectionState::Highlighted: tint = c.highlightedColor; break;
    case SelectionState::Pressed: tint = c.pressedColor; break;
    case SelectionState::Selected: tint = c.selectedColor; break;
    case SelectionState::Disabled: tint = c.disabledColor; break;
  }
  g->CrossFadeColor(tint * c.colorMultiplier);
}

}  // namespace engine
