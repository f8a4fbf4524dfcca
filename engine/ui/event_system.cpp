/*
 * Turns each frame's pointers, navigation axes and submit key into calls on the controls. Update
 * fills one reused frame from the input and hands it to Process, which handles the pointers first
 * and then, if navigation is on, the move and the submit. State kept per pointer between frames
 * tells a new press, release or hover from a steady one, while the selection is shared by pointers
 * and navigation. Control handlers run in the middle of this and may change that state, so it is
 * copied, looked up again or rechecked around them.
 */
#include "engine/ui/event_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic_raycaster.h"

namespace engine {

namespace {
constexpr float kMoveDeadZone = 0.6f;

std::vector<EventSystem*>& Registry() {
  static std::vector<EventSystem*> systems;
  return systems;
}

constexpr int kDpadAxisX = 6, kDpadAxisY = 7;

bool Configured(const std::string& axis) {
  const auto& config = Input::configuration();
  return std::any_of(config.begin(), config.end(), [&axis](const InputAxis& a) { return a.name == axis; });
}

// The input with the largest magnitude among the ways to move along one axis. The magnitude
// kept beside the value: clang 19 for WebAssembly (-O2 and up) miscompiles the chain that
// compares std::abs(v) with std::abs(best), and returns 0 for {-1, 0, 0}.
float Strongest(std::initializer_list<float> values) {
  float best = 0, magnitude = 0;
  for (float v : values) {
    const float m = std::abs(v);
    if (m > magnitude) {
      best = v;
      magnitude = m;
    }
  }
  return best;
}

float Keys(KeyCode negative, KeyCode positive) {
  return static_cast<float>(Input::GetKey(positive)) - static_cast<float>(Input::GetKey(negative));
}

// The dead zone applies to the length of the move, not to each axis: (0.5, 0.5) has a squared
// length of 0.5, above 0.36, and counts. Equal axes fall through to the vertical test, so that
// move goes Up.
MoveDirection DirectionOf(Vector2 move) {
  if (!(move.sqrMagnitude() >= kMoveDeadZone * kMoveDeadZone)) return MoveDirection::None;  // NaN too
  if (std::abs(move.x) > std::abs(move.y)) return move.x > 0 ? MoveDirection::Right : MoveDirection::Left;
  return move.y > 0 ? MoveDirection::Up : MoveDirection::Down;
}
}  // namespace

EventSystem* EventSystem::current() { return Registry().empty() ? nullptr : Registry().front(); }

void EventSystem::SetSelectedGameObject(GameObject* go) {
  // The handlers below run with the flag set, so an OnSelect or OnDeselect that selects something
  // else is refused instead of nesting inside this change.
  if (selecting_) {
    Debug::LogError("EventSystem: a selection was changed while the selection was changing; ignored", this);
    return;
  }
  if (selected_ == go) return;
  selecting_ = true;
  if (GameObject* old = selected_.get())
    for (Selectable* s : old->GetComponents<Selectable>()) s->OnDeselect();
  selected_ = go;
  if (go)
    for (Selectable* s : go->GetComponents<Selectable>())
      if (s->isActiveAndEnabled()) s->OnSelect();
  selecting_ = false;
}

template <class T>
T* EventSystem::SelectedLive() const {
  GameObject* go = selected_.get();
  return go ? go->GetLiveComponent<T>() : nullptr;
}

void EventSystem::Process(const UIInputFrame& frame) {
  // A handler may destroy this system; the reference then tests false, and that test must come
  // before any member is read.
  Ref<EventSystem> self(this);
  ProcessPointers(frame.pointers);
  if (!self || !sendNavigationEvents) return;
  SendMove(frame.move);
  if (self && frame.submit) SendSubmit();
}

void EventSystem::ProcessPointers(const std::vector<UIPointer>& pointers) {
  for (auto& s : pointers_) s.seen = false;
  for (const UIPointer& p : pointers) {
    auto it = std::find_if(pointers_.begin(), pointers_.end(), [&p](auto& s) { return s.id == p.id; });
    if (it == pointers_.end()) {
      pointers_.emplace_back();
      it = pointers_.end() - 1;
      it->id = p.id;
    }
    it->seen = true;
    PointerState state = *it;  // handlers may change pointers_; write back after
    bool touch = p.id >= 0;
    Selectable* over = GraphicRaycaster::SelectableAt(p.position);
    if (p.held || !touch) Hover(state, over);
    if (p.held && !state.held) Press(state, over);
    if (!p.held && state.held) Release(state, over);
    if (!p.held && touch) Hover(state, nullptr);
    state.held = p.held;
    // Found again by id, because a handler may have grown or emptied the list and left the earlier
    // iterator dangling. If the entry is gone, the state is dropped.
    auto back = std::find_if(pointers_.begin(), pointers_.end(), [&p](auto& s) { return s.id == p.id; });
    if (back != pointers_.end()) *back = state;
  }
  // Pointers gone this frame: a lifted finger, a mouse that left.
  for (auto& s : pointers_)
    if (!s.seen) {
      // A null target matches no pressed control, so the control gets OnPointerUp but no click.
      if (s.held) Release(s, nullptr);
      Hover(s, nullptr);
    }
  std::erase_if(pointers_, [](const PointerState& s) { return !s.seen; });
}

void EventSystem::Hover(PointerState& state, Selectable* over) {
  if (state.hovered == over) return;
  Ref<Selectable> old = state.hovered;
  state.hovered = over;
  if (old) old->OnPointerExit();
  if (over) over->OnPointerEnter();
}

void EventSystem::Press(PointerState& state, Selectable* over) {
  if (!over || over->gameObject() != selected_.get()) SetSelectedGameObject(nullptr);
  state.pressed = over;
  if (over) over->OnPointerDown();
}

void EventSystem::Release(PointerState& state, Selectable* over) {
  Ref<Selectable> pressed = state.pressed;
  state.pressed = nullptr;
  if (!pressed) return;
  pressed->OnPointerUp();
  // Tested again because OnPointerUp may have destroyed the control. Sliding off before letting go
  // makes over differ from pressed, so no click follows.
  if (pressed && pressed == over)
    if (auto* button = dynamic_cast<Button*>(pressed.get())) button->OnPointerClick();
}

// With a repeat delay of 0.5 and 10 actions per second, a direction pushed at time 2.0 moves at
// once, again on the first frame from 2.5, and about every 0.1 after that. Changing direction
// counts as fresh and does not wait.
void EventSystem::SendMove(Vector2 move) {
  MoveDirection dir = DirectionOf(move);
  // Once set, the flag holds until a frame without a direction. That frame also leaves lastMove_
  // at None, so the next push is fresh.
  if (ignoreHeldMove_) ignoreHeldMove_ = dir != MoveDirection::None;
  if (ignoreHeldMove_) {
    lastMove_ = dir;
    return;
  }
  float now = Time::unscaledTime;
  bool fresh = dir != lastMove_;
  lastMove_ = dir;
  if (dir == MoveDirection::None || (!fresh && now < nextMoveTime_)) return;
  float rate = inputActionsPerSecond > 0 ? inputActionsPerSecond : 10;
  nextMoveTime_ = now + (fresh ? repeatDelay : 1 / rate);
  if (Selectable* s = SelectedLive<Selectable>()) s->OnMove(dir);
}

void EventSystem::SendSubmit() {
  if (Button* b = SelectedLive<Button>()) b->OnSubmit();
}

void EventSystem::ReadInput(UIInputFrame& frame) {
  static const std::string horizontal = "Horizontal", vertical = "Vertical";
  frame.move = {Strongest({Keys(KeyCode::LeftArrow, KeyCode::RightArrow), Input::GetPadAxis(0, kDpadAxisX),
                           Configured(horizontal) ? Input::GetAxisRaw(horizontal) : 0.0f}),
                Strongest({Keys(KeyCode::DownArrow, KeyCode::UpArrow), Input::GetPadAxis(0, kDpadAxisY),
                           Configured(vertical) ? Input::GetAxisRaw(vertical) : 0.0f})};
  // Alt with Return belongs to the window (full screen), not to the selected control.
  bool alt = Input::GetKey(KeyCode::LeftAlt) || Input::GetKey(KeyCode::RightAlt);
  frame.submit = (Input::GetKeyDown(KeyCode::Return) && !alt) || Input::GetKeyDown(KeyCode::JoystickButton0);
  frame.pointers.clear();
  // A cancelled touch is left out: it lets go without clicking.
  for (const Touch& t : Input::touches())
    if (t.phase != TouchPhase::Canceled) frame.pointers.push_back({t.fingerId, t.position, t.phase != TouchPhase::Ended});
  // The mouse is reported only when no touch is listed; its id of -1 is what marks it as not a
  // touch.
  if (frame.pointers.empty()) {
    Vector3 mouse = Input::mousePosition();
    frame.pointers.push_back({-1, {mouse.x, mouse.y}, Input::GetMouseButton(0)});
  }
}

void EventSystem::Update() {
  ReadInput(frame_);
  Process(frame_);
}

void EventSystem::OnEnable() { Registry().push_back(this); }

void EventSystem::OnDisable() {
  // Removed first, so current() no longer returns this system while the handlers below run.
  std::erase(Registry(), this);
  // Leaving: the pointers let go, and the selection is cleared.
  for (auto& s : pointers_) {
    Release(s, nullptr);
    Hover(s, nullptr);
  }
  pointers_.clear();
  SetSelectedGameObject(nullptr);
}

}  // namespace engine
