/*
 * Collects input events between frames and hands them to ImGui's IO structure once per frame,
 * deciding event by event whether the game gets them too. Take stores state and answers from what
 * EndFrame recorded about the last drawn frame: window rectangles, a held control, the focus.
 * NewFrame then copies the state into ImGui, flipping y, and empties what was gathered since the
 * frame before. The order is therefore events, NewFrame, drawing, EndFrame, with events judged
 * against windows one frame old.
 */
#include "inspector/imgui_input.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>

namespace {

using engine::InputEvent;
using engine::KeyCode;
using Type = InputEvent::Type;

std::size_t Index(KeyCode key) { return static_cast<std::size_t>(key); }

// The letter and digit ranges must be contiguous and ascending in KeyCode, since QueueCharacter
// turns an offset from the first key into a character.
int Distance(KeyCode first, KeyCode key) { return static_cast<int>(key) - static_cast<int>(first); }
bool Within(KeyCode key, KeyCode first, KeyCode last) { return key >= first && key <= last; }

// ImGui's named keys in our key codes (its KeysDown[] is indexed by our codes).
struct NamedKey {
  int imgui;
  KeyCode key;
};
constexpr NamedKey kNamedKeys[] = {
    {ImGuiKey_Tab, KeyCode::Tab},          {ImGuiKey_LeftArrow, KeyCode::LeftArrow},
    {ImGuiKey_RightArrow, KeyCode::RightArrow}, {ImGuiKey_UpArrow, KeyCode::UpArrow},
    {ImGuiKey_DownArrow, KeyCode::DownArrow}, {ImGuiKey_PageUp, KeyCode::PageUp},
    {ImGuiKey_PageDown, KeyCode::PageDown}, {ImGuiKey_Home, KeyCode::Home},
    {ImGuiKey_End, KeyCode::End},          {ImGuiKey_Insert, KeyCode::Insert},
    {ImGuiKey_Delete, KeyCode::Delete},    {ImGuiKey_Backspace, KeyCode::Backspace},
    {ImGuiKey_Space, KeyCode::Space},      {ImGuiKey_Enter, KeyCode::Return},
    {ImGuiKey_Escape, KeyCode::Escape},    {ImGuiKey_KeyPadEnter, KeyCode::KeypadEnter},
    {ImGuiKey_A, KeyCode::A},              {ImGuiKey_C, KeyCode::C},
    {ImGuiKey_V, KeyCode::V},              {ImGuiKey_X, KeyCode::X},
    {ImGuiKey_Y, KeyCode::Y},              {ImGuiKey_Z, KeyCode::Z},
};

// Our pad buttons and axes (see the input layer) to ImGui's navigation inputs.
constexpr int kPadA = 0, kPadB = 1, kPadX = 2, kPadY = 3, kPadLB = 4, kPadRB = 5;
constexpr int kDpadUp = 11, kDpadDown = 12, kDpadLeft = 13, kDpadRight = 14;

}  // namespace

bool ImGuiInput::Take(const InputEvent& e) {
  switch (e.type) {
    case Type::MouseMove:
      // Stored before the test, because mouse button and wheel events are judged by this position,
      // not by one of their own.
      pointer_ = e.position;
      return active_ || OverWindows(e.position);
    case Type::MouseDown:
    case Type::MouseUp: {
      if (e.id < 0 || e.id >= kButtons) return false;
      const bool down = e.type == Type::MouseDown;
      // The press is recorded even when the game gets it as well: PickInWorld finds clicks on the
      // world through ImGui's own mouse state.
      held_[e.id] = down;
      if (down) pressed_[e.id] = true;
      return down && (active_ || OverWindows(pointer_));
    }
    case Type::MouseWheel:
      if (!OverWindows(pointer_)) return false;
      wheel_ += e.value;
      return true;
    case Type::TouchDown:
      // One finger at a time plays the left button; a second finger, or one that lands off the
      // windows, stays with the game.
      if (pointerFinger_ >= 0 || !OverWindows(e.position)) return false;
      pointerFinger_ = e.id;
      pointer_ = e.position;
      held_[0] = pressed_[0] = true;
      return true;
    case Type::TouchMove:
    case Type::TouchUp:
      // The finger keeps steering the pointer after it leaves the windows, until its release frees
      // the slot for another touch.
      if (e.id != pointerFinger_) return false;
      pointer_ = e.position;
      if (e.type == Type::TouchUp) {
        held_[0] = false;
        pointerFinger_ = -1;
        return false;
      }
      return true;
    case Type::KeyDown:
    case Type::KeyUp: {
      const std::size_t i = Index(e.key);
      if (i == 0 || i >= kKeys) return false;
      const bool down = e.type == Type::KeyDown;
      keys_[i] = down;
      if (down) {
        keysPressed_[i] = true;
        QueueCharacter(e.key);
      }
      return down && focused_;
    }
    case Type::PadButtonDown:
    case Type::PadButtonUp:
      if (e.index < 0 || e.index >= engine::kPadButtonCount) return false;
      padButtons_[static_cast<std::size_t>(e.index)] = e.type == Type::PadButtonDown;
      return e.type == Type::PadButtonDown && focused_;
    case Type::PadAxis:
      // A NaN or infinite value is dropped and the axis keeps its last finite one.
      if (e.index < 0 || e.index >= engine::kPadAxisCount || !std::isfinite(e.value)) return false;
      padAxes_[static_cast<std::size_t>(e.index)] = e.value;
      return focused_;
    default: return false;
  }
}

// Makes text from key codes: C is two past A, so it gives 'c', or 'C' with a shift held. Shift
// changes just the letters and Equals; keys outside these cases leave c at 0 and queue nothing.
void ImGuiInput::QueueCharacter(KeyCode key) {
  const bool shift = keys_[Index(KeyCode::LeftShift)] || keys_[Index(KeyCode::RightShift)];
  unsigned c = 0;
  if (Within(key, KeyCode::A, KeyCode::Z)) c = static_cast<unsigned>((shift ? 'A' : 'a') + Distance(KeyCode::A, key));
  if (Within(key, KeyCode::Alpha0, KeyCode::Alpha9)) c = static_cast<unsigned>('0' + Distance(KeyCode::Alpha0, key));
  if (Within(key, KeyCode::Keypad0, KeyCode::Keypad9)) c = static_cast<unsigned>('0' + Distance(KeyCode::Keypad0, key));
  if (key == KeyCode::Minus) c = '-';
  if (key == KeyCode::Period) c = '.';
  if (key == KeyCode::Comma) c = ',';
  if (key == KeyCode::Space) c = ' ';
  if (key == KeyCode::Slash) c = '/';
  if (key == KeyCode::Equals) c = shift ? '+' : '=';
  if (c) characters_.push_back(c);
}

void ImGuiInput::NewFrame(ImGuiIO& io, float height) {
  // Filled again each frame, so a context made anew has the map as well.
  for (const NamedKey& k : kNamedKeys) io.KeyMap[k.imgui] = static_cast<int>(k.key);
  // With a height of 720, a pointer 700 up from the bottom becomes 20 down from the top.
  io.MousePos = {pointer_.x, height - pointer_.y};
  io.MouseWheel = wheel_;
  wheel_ = 0;
  for (int b = 0; b < kButtons; ++b) {
    // A click shorter than a frame still shows as held for one frame.
    io.MouseDown[b] = held_[static_cast<std::size_t>(b)] || pressed_[static_cast<std::size_t>(b)];
    pressed_[static_cast<std::size_t>(b)] = false;
  }
  for (std::size_t i = 0; i < kKeys; ++i) {
    // A key pressed and released between two frames still shows as down for one; the modifiers
    // below use the held state alone.
    io.KeysDown[i] = keys_[i] || keysPressed_[i];
    keysPressed_[i] = false;
  }
  auto held = [&](KeyCode a, KeyCode b) { return keys_[Index(a)] || keys_[Index(b)]; };
  io.KeyCtrl = held(KeyCode::LeftControl, KeyCode::RightControl);
  io.KeyShift = held(KeyCode::LeftShift, KeyCode::RightShift);
  io.KeyAlt = held(KeyCode::LeftAlt, KeyCode::RightAlt);
  for (unsigned c : characters_) io.AddInputCharacter(c);
  characters_.clear();
  if (focused_) FeedPads(io);
}

void ImGuiInput::FeedPads(ImGuiIO& io) const {
  auto button = [&](int b) { return padButtons_[static_cast<std::size_t>(b)] ? 1.0f : 0.0f; };
  // ImGui wants each stick direction as its own non-negative amount: x at -0.6 gives 0.6 for left
  // and 0 for right.
  auto axis = [&](int a, float sign) { return std::max(0.0f, sign * padAxes_[static_cast<std::size_t>(a)]); };
  io.NavInputs[ImGuiNavInput_Activate] = button(kPadA);
  io.NavInputs[ImGuiNavInput_Cancel] = button(kPadB);
  io.NavInputs[ImGuiNavInput_Menu] = button(kPadX);
  io.NavInputs[ImGuiNavInput_Input] = button(kPadY);
  io.NavInputs[ImGuiNavInput_DpadUp] = button(kDpadUp);
  io.NavInputs[ImGuiNavInput_DpadDown] = button(kDpadDown);
  io.NavInputs[ImGuiNavInput_DpadLeft] = button(kDpadLeft);
  io.NavInputs[ImGuiNavInput_DpadRight] = button(kDpadRight);
  io.NavInputs[ImGuiNavInput_FocusPrev] = button(kPadLB);
  io.NavInputs[ImGuiNavInput_FocusNext] = button(kPadRB);
  io.NavInputs[ImGuiNavInput_TweakSlow] = button(kPadLB);
  io.NavInputs[ImGuiNavInput_TweakFast] = button(kPadRB);
  // Our sticks point y up.
  io.NavInputs[ImGuiNavInput_LStickLeft] = axis(0, -1);
  io.NavInputs[ImGuiNavInput_LStickRight] = axis(0, 1);
  io.NavInputs[ImGuiNavInput_LStickUp] = axis(1, 1);
  io.NavInputs[ImGuiNavInput_LStickDown] = axis(1, -1);
}

void ImGuiInput::EndFrame(float height) {
  windows_.clear();
  // Turns the top-left origin into bottom-left: at height 720 a window at y 20 that is 100 tall
  // gets its lower edge at 720 - 20 - 100 = 600.
  for (ImGuiWindow* w : GImGui->Windows)
    if (w->Active && !w->Hidden && !w->IsFallbackWindow)
      windows_.push_back({w->Pos.x, height - w->Pos.y - w->Size.y, w->Size.x, w->Size.y});
  active_ = ImGui::IsAnyItemActive();
  focused_ = GImGui->NavWindow != nullptr;
}

// Also forgets the window rectangles, the focus and the touch finger, and puts the pointer back
// far off the screen until the next event places it.
void ImGuiInput::Clear() { *this = ImGuiInput(); }

bool ImGuiInput::OverWindows(engine::Vector2 point) const {
  return std::any_of(windows_.begin(), windows_.end(), [&](const engine::Rect& r) { return r.Contains(point); });
}
