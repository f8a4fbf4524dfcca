/*
 * Maps key codes to and from their text names and computes the codes of pad buttons. One table,
 * built on first use and indexed by the enum value, serves both directions: KeyCodeName indexes
 * it, and KeyCodeFromName scans it for an exact, case-sensitive match. The pad codes must stay one
 * contiguous block just before Count, in the pad-then-button order in which the table is filled.
 */
#include "engine/input/key_code.h"

#include <array>
#include <iterator>
#include <string>

namespace engine {

namespace {
constexpr int kFirstPadCode = static_cast<int>(KeyCode::JoystickButton0);

// Names in enumeration order; pad buttons are named by rule.
const std::array<std::string, static_cast<std::size_t>(KeyCode::Count)>& Names() {
  static const auto names = [] {
    std::array<std::string, static_cast<std::size_t>(KeyCode::Count)> out;
    // The assert below checks how many names there are, not their order, so a key added to the
    // enum needs its name at the same position here.
    const char* keys[] = {
    "None", "A", "B", "C", "D", "E", "F", "G",
    "H", "I", "J", "K", "L", "M", "N", "O",
    "P", "Q", "R", "S", "T", "U", "V", "W",
    "X", "Y", "Z", "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4",
    "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9", "Keypad0", "Keypad1", "Keypad2",
    "Keypad3", "Keypad4", "Keypad5", "Keypad6", "Keypad7", "Keypad8", "Keypad9", "F1",
    "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9",
    "F10", "F11", "F12", "UpArrow", "DownArrow", "LeftArrow", "RightArrow", "Escape",
    "Return", "Space", "Backspace", "Tab", "Delete", "Insert", "Home", "End",
    "PageUp", "PageDown", "LeftControl", "RightControl", "LeftShift", "RightShift", "LeftAlt", "RightAlt",
    "Minus", "Equals", "Comma", "Period", "Slash", "KeypadEnter",
    };
    static_assert(std::size(keys) == kFirstPadCode, "every key before the pad buttons has a name");
    std::size_t i = 0;
    for (const char* k : keys) out[i++] = k;
    for (int pad = 0; pad <= kMaxPads; ++pad)
      for (int b = 0; b < kPadButtonCount; ++b)
        out[i++] = (pad == 0 ? std::string("Joystick") : "Joystick" + std::to_string(pad)) + "Button" + std::to_string(b);
    return out;
  }();
  return names;
}
}  // namespace

KeyCode JoystickButton(int pad, int button) {
  if (pad < 0 || pad > kMaxPads || button < 0 || button >= kPadButtonCount) return KeyCode::None;
  // Pad 1, button 7 gives kFirstPadCode + 1 * 20 + 7, which is Joystick1Button7.
  return static_cast<KeyCode>(kFirstPadCode + pad * kPadButtonCount + button);
}

std::string_view KeyCodeName(KeyCode key) {
  auto i = static_cast<std::size_t>(key);
  return i < Names().size() ? std::string_view(Names()[i]) : std::string_view("None");
}

std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
  const auto& names = Names();
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return static_cast<KeyCode>(i);
  // The name "None" is in the table, so it yields KeyCode::None; an empty result means an unknown
  // name.
  return std::nullopt;
}

}  // namespace engine
