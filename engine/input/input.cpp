/*
 * Turns input events into per-frame state that the getters read. A frame runs BeginFrame, which
 * clears the one-frame flags, then Apply for each event, then EndFrame, which moves the smoothed
 * axes towards the keys now held. Everything except the event filter lives in the one State behind
 * S(). Pad buttons are stored as key codes, so configuration entries read them just like keys,
 * while pad axes are kept per pad slot. Named axes and buttons are looked up in the configuration
 * at each call.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>

#include "engine/core/debug.h"
#include "engine/core/mathf.h"
#include "engine/core/player_loop.h"
#include "engine/core/time.h"
#include "engine/input/input_script.h"
#include "engine/input/sdl_input.h"

namespace engine {

namespace {
constexpr int kMouseButtons = 3;
constexpr std::size_t kKeyCount = static_cast<std::size_t>(KeyCode::Count);
// The d-pad buttons, which also drive pad axes 6 (x) and 7 (y).
constexpr int kDpadUp = 11, kDpadDown = 12, kDpadLeft = 13, kDpadRight = 14;

struct Pad {
  bool connected = false;
  int deviceId = 0;
  std::string name;
  // Entries 6 and 7 are also written from the d-pad buttons.
  std::array<float, kPadAxisCount> axes{};
};

struct State {
  InputConfiguration config;
  std::vector<float> smoothed;  // per configuration entry
  // held lasts until the release; down and up mark a change in this frame only and are cleared by
  // BeginFrame.
  std::array<bool, kKeyCount> held{}, down{}, up{};
  Vector2 mouse;
  std::array<bool, kMouseButtons> mouseHeld{}, mouseDown{}, mouseUp{};
  float wheel = 0;  // this frame's steps
  std::vector<Touch> touches;
  // Runs parallel to touches, so each insertion or erasure must be made in both at the same index.
  std::vector<int> touchDevices;  // device id of each touch
  std::array<Pad, kMaxPads> pads;
  // Names already reported as missing, so that a lookup repeated every frame logs one error.
  std::set<std::string> unknownNames;
};
State& S() {
  static State s;
  return s;
}
Input::EventFilter eventFilter = nullptr;

std::size_t Index(KeyCode k) { return static_cast<std::size_t>(k); }

void SetKey(KeyCode key, bool pressed) {
  State& s = S();
  std::size_t i = Index(key);
  // A repeated press of a held key changes nothing, so it raises no second down flag. A press and
  // release within one frame leave held false with both down and up set.
  if (i == 0 || i >= kKeyCount || s.held[i] == pressed) return;
  s.held[i] = pressed;
  (pressed ? s.down : s.up)[i] = true;
}

bool Held(KeyCode key) { return key != KeyCode::None && S().held[Index(key)]; }

// Pad buttons go to the pad's own code and to the "any pad" code.
void SetPadButton(int slot, int button, bool pressed) {
  // The pad's own code must be set first, because the loop below reads it back. The shared code is
  // then recomputed over all pads: if pad 1 lets go while pad 2 still holds the button, it stays
  // held.
  SetKey(JoystickButton(slot + 1, button), pressed);
  bool any = false;
  for (int p = 0; p < kMaxPads; ++p) any = any || Held(JoystickButton(p + 1, button));
  SetKey(JoystickButton(0, button), any);
}

void UpdateDpadAxes(int slot) {
  auto held = [slot](int b) { return Held(JoystickButton(slot + 1, b)) ? 1.0f : 0.0f; };
  Pad& pad = S().pads[slot];
  // Right and up count as +1, left and down as -1; opposite buttons held together give 0.
  pad.axes[6] = held(kDpadRight) - held(kDpadLeft);
  pad.axes[7] = held(kDpadUp) - held(kDpadDown);
}

int PadSlot(int deviceId) {
  // A free slot has device id 0, so the id alone could match a slot with no pad in it.
  for (int p = 0; p < kMaxPads; ++p)
    if (S().pads[p].connected && S().pads[p].deviceId == deviceId) return p;
  return -1;
}

int TouchIndex(int deviceId) {
  State& s = S();
  // Lifted touches stay listed until the next BeginFrame; skipping them lets a device id that is
  // reused within the frame start a new touch.
  for (std::size_t i = 0; i < s.touches.size(); ++i)
    if (s.touchDevices[i] == deviceId && s.touches[i].phase != TouchPhase::Ended &&
        s.touches[i].phase != TouchPhase::Canceled)
      return static_cast<int>(i);
  return -1;
}

// Gives the lowest id not in the list, so 0 and 2 in use give 1. A lifted touch keeps its id until
// it is erased.
int FreeFingerId() {
  const auto& touches = S().touches;
  for (int id = 0;; ++id)
    if (std::none_of(touches.begin(), touches.end(), [id](const Touch& t) { return t.fingerId == id; })) return id;
}

void MoveTouch(int index, Vector2 position, TouchPhase phase) {
  Touch& t = S().touches[static_cast<std::size_t>(index)];
  // Adds up over the frame and needs the old position, so it comes before the assignment: moves
  // from 10 to 14 to 20 give 4 + 6 = 10.
  t.deltaPosition += position - t.position;
  t.position = position;
  // A finger that went down this frame stays Began however it moves.
  if (t.phase != TouchPhase::Began || phase == TouchPhase::Ended) t.phase = phase;
}

bool Lifted(const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; }

// Makes room for one more finger: past kMaxTouches fingers down, the one down longest is taken
// as lost (Canceled), so that touches never released cannot pile up; fingers lifted earlier in
// the same frame go at once when the list is full of them.
void MakeRoomForATouch() {
  State& s = S();
  const auto down = std::count_if(s.touches.begin(), s.touches.end(), [](const Touch& t) { return !Lifted(t); });
  if (down >= Input::kMaxTouches)
    for (Touch& t : s.touches)
      if (!Lifted(t)) {
        // New touches are appended, so the first one not lifted is the oldest. It stays in the
        // list as Canceled so that readers can see it end.
        t.phase = TouchPhase::Canceled;
        break;
      }
  if (s.touches.size() < 2 * static_cast<std::size_t>(Input::kMaxTouches)) return;
  // Goes backwards so that an erasure does not shift entries still to be checked.
  for (std::size_t i = s.touches.size(); i-- > 0;)
    if (Lifted(s.touches[i])) {
      s.touches.erase(s.touches.begin() + static_cast<long>(i));
      s.touchDevices.erase(s.touchDevices.begin() + static_cast<long>(i));
    }
}

void ApplyTouch(const InputEvent& e) {
  State& s = S();
  int index = TouchIndex(e.id);
  // A second down event for a finger already down falls through and is handled as a move.
  if (e.type == InputEvent::Type::TouchDown && index < 0) {
    MakeRoomForATouch();
    s.touches.push_back({FreeFingerId(), e.position, {}, TouchPhase::Began});
    s.touchDevices.push_back(e.id);
    return;
  }
  if (index < 0) return;  // a move or lift of a finger that is not down
  MoveTouch(index, e.position, e.type == InputEvent::Type::TouchUp ? TouchPhase::Ended : TouchPhase::Moved);
}

void ConnectPad(const InputEvent& e) {
  State& s = S();
  int slot = PadSlot(e.id);
  if (slot < 0)
    for (int p = 0; p < kMaxPads && slot < 0; ++p)
      if (!s.pads[p].connected) slot = p;
  if (slot < 0) {
    Debug::LogWarning("Input: more than " + std::to_string(kMaxPads) + " game pads; '" + e.name + "' is ignored");
    return;
  }
  Pad& pad = s.pads[slot];
  // A repeated connect of a known device keeps its slot and axis values and only updates the name.
  if (!pad.connected) pad = Pad{true, e.id, e.name, {}};
  pad.name = e.name;
}

void DisconnectPad(int slot) {
  // Buttons are released before the slot is wiped, so held ones raise their up flags and the "any
  // pad" codes are worked out again.
  for (int b = 0; b < kPadButtonCount; ++b) SetPadButton(slot, b, false);
  S().pads[slot] = Pad{};
}

void ApplyPad(const InputEvent& e) {
  if (e.type == InputEvent::Type::PadConnect) return ConnectPad(e);
  int slot = PadSlot(e.id);
  if (slot < 0) return;  // an event of a pad that is not connected
  switch (e.type) {
    case InputEvent::Type::PadDisconnect: return DisconnectPad(slot);
    case InputEvent::Type::PadButtonDown:
    case InputEvent::Type::PadButtonUp:
      if (e.index < 0 || e.index >= kPadButtonCount) return;
      SetPadButton(slot, e.index, e.type == InputEvent::Type::PadButtonDown);
      if (e.index >= kDpadUp && e.index <= kDpadRight) UpdateDpadAxes(slot);
      return;
    case InputEvent::Type::PadAxis:
      // Values that are not finite are dropped, leaving the last good one in place; others are
      // limited to -1 to 1.
      if (e.index >= 0 && e.index < kPadAxisCount && std::isfinite(e.value))
        S().pads[slot].axes[e.index] = Mathf::Clamp(e.value, -1, 1);
      return;
    default: return;
  }
}

void ApplyMouse(const InputEvent& e) {
  State& s = S();
  if (e.type == InputEvent::Type::MouseMove) {
    s.mouse = e.position;
    return;
  }
  if (e.type == InputEvent::Type::MouseWheel) {
    // Several wheel events in one frame add up.
    if (std::isfinite(e.value)) s.wheel += e.value;
    return;
  }
  if (e.id < 0 || e.id >= kMouseButtons) return;
  bool pressed = e.type == InputEvent::Type::MouseDown;
  if (s.mouseHeld[e.id] == pressed) return;
  s.mouseHeld[e.id] = pressed;
  (pressed ? s.mouseDown : s.mouseUp)[e.id] = true;
}

float RawEntry(const InputAxis& a) {
  float v = 0;
  if (a.type == AxisType::PadAxis) {
    v = Input::GetPadAxis(a.joyNum, a.axis);
    // The dead zone only cuts and does not rescale: with 0.2, a value of 0.2 becomes 0 but 0.25
    // stays 0.25.
    if (std::abs(v) <= a.deadZone) v = 0;
  } else {
    // A main key and its alternative together still count as 1, and opposite directions cancel to
    // 0.
    v = ((Held(a.positiveButton) || Held(a.altPositiveButton)) ? 1.0f : 0.0f) -
        ((Held(a.negativeButton) || Held(a.altNegativeButton)) ? 1.0f : 0.0f);
  }
  return a.invert ? -v : v;
}

// Calls fn(entry index) for every entry named `name`; false (after one error) if there is none.
template <class Fn>
bool ForEntries(const std::string& name, Fn&& fn) {
  State& s = S();
  bool found = false;
  for (std::size_t i = 0; i < s.config.size(); ++i)
    if (s.config[i].name == name) {
      found = true;
      fn(i);
    }
  // insert reports true only for a name not yet in the set, which limits the error to once per
  // name until the configuration changes.
  if (!found && s.unknownNames.insert(name).second)
    Debug::LogError("Input: the axis or button '" + name + "' is not in the input configuration");
  return found;
}

float ReadAxis(const std::string& name, bool smoothed) {
  float best = 0;
  ForEntries(name, [&](std::size_t i) {
    const InputAxis& a = S().config[i];
    // Only key entries have a smoothed value; pad axes are read directly in both modes.
    float v = smoothed && a.type == AxisType::KeyOrButton ? S().smoothed[i] : RawEntry(a);
    // Among entries sharing a name the strongest deflection wins, and on a tie the earlier entry:
    // 0.3 and -0.8 give -0.8.
    if (std::abs(v) > std::abs(best)) best = v;
  });
  return best;
}

// Whether any key of an entry named `name` is in `keys`.
bool AnyButton(const std::string& name, const std::array<bool, kKeyCount>& keys) {
  bool any = false;
  ForEntries(name, [&](std::size_t i) {
    const InputAxis& a = S().config[i];
    // Negative keys count as well, and the entry's type is not looked at, so a pad axis entry can
    // also act as a button.
    for (KeyCode k : {a.positiveButton, a.negativeButton, a.altPositiveButton, a.altNegativeButton})
      if (k != KeyCode::None && keys[Index(k)]) any = true;
  });
  return any;
}
}  // namespace

void Input::Install() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  // The order matters: clearing after the events would wipe their down and up flags, and smoothing
  // before them would lag a frame. Unscaled time keeps the axes moving when timeScale is 0.
  PlayerLoop::AddHook(LoopPhase::Input, [] {
    BeginFrame();
    InputScript::Play(Time::frameCount);
    SdlInput::Poll();
    EndFrame(Time::unscaledDeltaTime);
  });
}

void Input::SetConfiguration(InputConfiguration axes) {
  State& s = S();
  s.config = std::move(axes);
  // Must keep one value per configuration entry, as EndFrame and ReadAxis use the same index for
  // both; smoothing restarts from 0.
  s.smoothed.assign(s.config.size(), 0);
  s.unknownNames.clear();
}

const InputConfiguration& Input::configuration() { return S().config; }

float Input::GetAxis(const std::string& name) { return ReadAxis(name, true); }
float Input::GetAxisRaw(const std::string& name) { return ReadAxis(name, false); }
bool Input::GetButton(const std::string& name) { return AnyButton(name, S().held); }
bool Input::GetButtonDown(const std::string& name) { return AnyButton(name, S().down); }
bool Input::GetButtonUp(const std::string& name) { return AnyButton(name, S().up); }

// The range check comes first because the code is used directly as an array index.
bool Input::GetKey(KeyCode key) { return Index(key) < kKeyCount && S().held[Index(key)]; }
bool Input::GetKeyDown(KeyCode key) { return Index(key) < kKeyCount && S().down[Index(key)]; }
bool Input::GetKeyUp(KeyCode key) { return Index(key) < kKeyCount && S().up[Index(key)]; }
bool Input::anyKey() {
  const auto& h = S().held;
  return std::any_of(h.begin(), h.end(), [](bool b) { return b; }) ||
         std::any_of(S().mouseHeld.begin(), S().mouseHeld.end(), [](bool b) { return b; });
}
bool Input::anyKeyDown() {
  const auto& d = S().down;
  return std::any_of(d.begin(), d.end(), [](bool b) { return b; }) ||
         std::any_of(S().mouseDown.begin(), S().mouseDown.end(), [](bool b) { return b; });
}

Vector3 Input::mousePosition() { return {S().mouse.x, S().mouse.y, 0}; }
bool Input::GetMouseButton(int b) { return b >= 0 && b < kMouseButtons && S().mouseHeld[b]; }
bool Input::GetMouseButtonDown(int b) { return b >= 0 && b < kMouseButtons && S().mouseDown[b]; }
bool Input::GetMouseButtonUp(int b) { return b >= 0 && b < kMouseButtons && S().mouseUp[b]; }
float Input::mouseScrollDelta() { return S().wheel; }

int Input::touchCount() { return static_cast<int>(S().touches.size()); }
Touch Input::GetTouch(int index) {
  // A bad index logs an error and gives a default Touch instead of reading outside the list.
  if (index < 0 || index >= touchCount()) {
    Debug::LogError("Input: touch index " + std::to_string(index) + " is out of range");
    return {};
  }
  return S().touches[static_cast<std::size_t>(index)];
}
const std::vector<Touch>& Input::touches() { return S().touches; }

std::vector<std::string> Input::GetJoystickNames() {
  std::vector<std::string> names;
  const auto& pads = S().pads;
  int last = -1;
  for (int p = 0; p < kMaxPads; ++p)
    if (pads[p].connected) last = p;
  // Gaps before the last connected pad become empty strings so that positions match slots: pads in
  // slots 0 and 2 give three names, the middle one empty.
  for (int p = 0; p <= last; ++p) names.push_back(pads[p].connected ? pads[p].name : "");
  return names;
}

float Input::GetPadAxis(int pad, int axis) {
  if (axis < 0 || axis >= kPadAxisCount || pad < 0 || pad > kMaxPads) return 0;
  const auto& pads = S().pads;
  // Pad numbers start at 1 while slots start at 0; pad 0 means all pads and returns the strongest
  // deflection.
  if (pad > 0) return pads[pad - 1].axes[axis];
  float best = 0;
  for (const Pad& p : pads)
    if (std::abs(p.axes[axis]) > std::abs(best)) best = p.axes[axis];
  return best;
}

void Input::BeginFrame() {
  State& s = S();
  s.down.fill(false);
  s.up.fill(false);
  s.mouseDown.fill(false);
  s.mouseUp.fill(false);
  s.wheel = 0;
  for (std::size_t i = s.touches.size(); i-- > 0;) {
    Touch& t = s.touches[i];
    // A lifted touch is removed only here, so the frame in which it ended could still read it.
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
      s.touches.erase(s.touches.begin() + static_cast<long>(i));
      s.touchDevices.erase(s.touchDevices.begin() + static_cast<long>(i));
      continue;
    }
    // Stays so unless an event of this frame moves or lifts the finger.
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }
}

void Input::Apply(const InputEvent& e) {
  using T = InputEvent::Type;
  // A filter that returns true swallows the event, and no state changes.
  if (eventFilter && eventFilter(e)) return;
  switch (e.type) {
    case T::KeyDown: return SetKey(e.key, true);
    case T::KeyUp: return SetKey(e.key, false);
    case T::MouseMove:
    case T::MouseDown:
    case T::MouseUp:
    case T::MouseWheel: return ApplyMouse(e);
    case T::TouchDown:
    case T::TouchMove:
    case T::TouchUp: return ApplyTouch(e);
    default: return ApplyPad(e);
  }
}

void Input::EndFrame(float seconds) {
  State& s = S();
  // A negative or non-finite time counts as 0, so it cannot push the smoothed values the wrong way
  // or turn them into NaN.
  float dt = std::isfinite(seconds) && seconds > 0 ? seconds : 0;
  for (std::size_t i = 0; i < s.config.size(); ++i) {
    const InputAxis& a = s.config[i];
    if (a.type != AxisType::KeyOrButton) continue;
    float target = RawEntry(a), v = s.smoothed[i];
    // With snap, reversing direction starts from 0: at 0.6 with target -1 the value drops to 0
    // before this frame's step.
    if (a.snap && target != 0 && v * target < 0) v = 0;
    // Sensitivity sets the speed towards a held direction, gravity the speed back to 0.
    // Sensitivity 3 with dt 0.1 limits the step to 0.3.
    s.smoothed[i] = target != 0 ? Mathf::MoveTowards(v, target, a.sensitivity * dt) : Mathf::MoveTowards(v, 0, a.gravity * dt);
  }
}

// Also empties the configuration; the event filter lies outside State and stays set.
void Input::Reset() { S() = State{}; }

void Input::SetEventFilter(EventFilter filter) { eventFilter = filter; }

}  // namespace engine
