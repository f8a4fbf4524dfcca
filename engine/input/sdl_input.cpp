/*
 * Drains SDL's event queue and feeds the game's input state from it in windowed runs. Poll deals
 * with quit, window and pad plug events itself; the rest go through Translate, which turns one SDL
 * event into zero, one or two InputEvents for Input::Apply. Translate works only from its
 * arguments, while the open pads live in one shared map that OpenPad and ClosePad keep in step
 * with the connect and disconnect events they send. Coordinates become pixels with the origin at
 * the bottom left on the way.
 */
#include "engine/input/sdl_input.h"

#include <algorithm>
#include <map>

#include "engine/core/application.h"
#include "engine/input/input.h"

namespace engine {

namespace {
using Type = InputEvent::Type;

struct KeyPair {
  SDL_Keycode sdl;
  KeyCode key;
};
// Keys that FromSdl cannot reach by range arithmetic. Keypad0 is here because SDL numbers the
// keypad 1 to 9 and then 0, so it lies outside the range that starts at Keypad1.
constexpr KeyPair kKeys[] = {
    {SDLK_UP, KeyCode::UpArrow},         {SDLK_DOWN, KeyCode::DownArrow},       {SDLK_LEFT, KeyCode::LeftArrow},
    {SDLK_RIGHT, KeyCode::RightArrow},   {SDLK_ESCAPE, KeyCode::Escape},        {SDLK_RETURN, KeyCode::Return},
    {SDLK_SPACE, KeyCode::Space},        {SDLK_BACKSPACE, KeyCode::Backspace},  {SDLK_TAB, KeyCode::Tab},
    {SDLK_DELETE, KeyCode::Delete},      {SDLK_INSERT, KeyCode::Insert},        {SDLK_HOME, KeyCode::Home},
    {SDLK_END, KeyCode::End},            {SDLK_PAGEUP, KeyCode::PageUp},        {SDLK_PAGEDOWN, KeyCode::PageDown},
    {SDLK_LCTRL, KeyCode::LeftControl},  {SDLK_RCTRL, KeyCode::RightControl},   {SDLK_LSHIFT, KeyCode::LeftShift},
    {SDLK_RSHIFT, KeyCode::RightShift},  {SDLK_LALT, KeyCode::LeftAlt},         {SDLK_RALT, KeyCode::RightAlt},
    {SDLK_MINUS, KeyCode::Minus},        {SDLK_EQUALS, KeyCode::Equals},        {SDLK_COMMA, KeyCode::Comma},
    {SDLK_PERIOD, KeyCode::Period},      {SDLK_SLASH, KeyCode::Slash},          {SDLK_KP_ENTER, KeyCode::KeypadEnter},
    {SDLK_KP_0, KeyCode::Keypad0},
};

// Relies on the KeyCode enumerators of a range being consecutive; reordering them would silently
// remap keys.
KeyCode Offset(KeyCode first, int by) { return static_cast<KeyCode>(static_cast<int>(first) + by); }

// Ranges are mapped by distance from their first key: SDLK_d is 3 past SDLK_a, so it gives A + 3 =
// D. A key found neither in a range nor in the table gives None, which Translate drops.
KeyCode FromSdl(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return Offset(KeyCode::A, k - SDLK_a);
  if (k >= SDLK_0 && k <= SDLK_9) return Offset(KeyCode::Alpha0, k - SDLK_0);
  if (k >= SDLK_F1 && k <= SDLK_F12) return Offset(KeyCode::F1, k - SDLK_F1);
  if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return Offset(KeyCode::Keypad1, k - SDLK_KP_1);
  for (const KeyPair& p : kKeys)
    if (p.sdl == k) return p.key;
  return KeyCode::None;
}

// SDL's controller buttons in our numbering (A=0, B=1, X=2, Y=3, LB=4, RB=5, Back=6, Start=7,
// left stick=8, right stick=9, Guide=10, d-pad up/down/left/right=11..14, extras 15..19).
int PadButton(Uint8 b) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A: return 0;
    case SDL_CONTROLLER_BUTTON_B: return 1;
    case SDL_CONTROLLER_BUTTON_X: return 2;
    case SDL_CONTROLLER_BUTTON_Y: return 3;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return 4;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return 5;
    case SDL_CONTROLLER_BUTTON_BACK: return 6;
    case SDL_CONTROLLER_BUTTON_START: return 7;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return 8;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return 9;
    case SDL_CONTROLLER_BUTTON_GUIDE: return 10;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return 11;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return 12;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return 13;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return 14;
    case SDL_CONTROLLER_BUTTON_MISC1: return 15;
    case SDL_CONTROLLER_BUTTON_PADDLE1: return 16;
    case SDL_CONTROLLER_BUTTON_PADDLE2: return 17;
    case SDL_CONTROLLER_BUTTON_PADDLE3: return 18;
    case SDL_CONTROLLER_BUTTON_PADDLE4: return 19;
    // Translate drops the event on −1, so an unknown button never reaches Input.
    default: return -1;
  }
}

// SDL's sticks point y down; ours point up, so a stick pushed up reads +1.
void PadAxis(Uint8 axis, Sint16 raw, int& index, float& value) {
  // Sint16 reaches −32768, which would give slightly less than −1 without the clamp.
  value = std::clamp(raw / 32767.0f, -1.0f, 1.0f);
  // SDL numbers its axes from left stick x (0) to right trigger (5) and those numbers are kept;
  // anything beyond gives −1 and is dropped by Translate.
  index = axis <= SDL_CONTROLLER_AXIS_TRIGGERRIGHT ? static_cast<int>(axis) : -1;
  if (axis == SDL_CONTROLLER_AXIS_LEFTY || axis == SDL_CONTROLLER_AXIS_RIGHTY) value = -value;
}

using WindowSize = SdlInput::WindowSize;

// SDL reports fingers as fractions of the window with y running down. In a window 1000 by 800
// pixels, (0.5, 0.25) becomes (500, 600).
Vector2 FingerPoint(float x, float y, const WindowSize& w) {
  return {x * static_cast<float>(w.pixelWidth), (1 - y) * static_cast<float>(w.pixelHeight)};
}

// Window units to pixels; without a known window size the units are taken as pixels.
Vector2 MousePoint(int x, int y, const WindowSize& w) {
  bool scaled = w.width > 0 && w.height > 0;
  float px = scaled ? static_cast<float>(x * w.pixelWidth) / static_cast<float>(w.width) : static_cast<float>(x);
  float py = scaled ? static_cast<float>(y * w.pixelHeight) / static_cast<float>(w.height) : static_cast<float>(y);
  // Flips y after scaling: in a window of 800 by 600 units and 1600 by 1200 pixels, y = 100 scales
  // to 200 and ends as 1000.
  return {px, static_cast<float>(w.pixelHeight) - py};
}

// SDL's finger ids are 64 bits wide. Keeping the low 31 bits gives a non-negative int, and the
// same finger gets the same id for down, move and up.
int FingerDevice(SDL_FingerID id) { return static_cast<int>(id & 0x7fffffff); }

// Open pads by instance id, the id that button, axis and removal events carry. The map owns each
// handle until ClosePad closes it.
std::map<SDL_JoystickID, SDL_GameController*>& Controllers() {
  static std::map<SDL_JoystickID, SDL_GameController*> open;
  return open;
}

// Takes a device index, which is what SDL's added event carries, not an instance id; the instance
// id is known only once the pad is open.
void OpenPad(int deviceIndex) {
  SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
  if (!pad) return;
  SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
  if (Controllers().count(id)) {
    // SDL counts opens of the same pad, so this gives back the extra one and leaves the stored
    // handle open. No second PadConnect is sent.
    SDL_GameControllerClose(pad);
    return;
  }
  Controllers()[id] = pad;
  InputEvent e;
  e.type = Type::PadConnect;
  e.id = id;
  const char* name = SDL_GameControllerName(pad);
  // SDL may have no name for a pad and return null, from which a std::string must not be built.
  e.name = name ? name : "";
  Input::Apply(e);
}

void ClosePad(SDL_JoystickID id) {
  auto it = Controllers().find(id);
  // An id that was never opened, or is already closed, sends no PadDisconnect.
  if (it == Controllers().end()) return;
  SDL_GameControllerClose(it->second);
  Controllers().erase(it);
  InputEvent e;
  e.type = Type::PadDisconnect;
  e.id = id;
  Input::Apply(e);
}

WindowSize SizeOf(Uint32 windowId) {
  WindowSize size;
  SDL_Window* window = SDL_GetWindowFromID(windowId);
  // An event without a usable window id falls back to the window under the mouse, then to the one
  // with keyboard focus.
  if (!window) window = SDL_GetMouseFocus();
  if (!window) window = SDL_GetKeyboardFocus();
  if (!window) return size;
  SDL_GetWindowSize(window, &size.width, &size.height);
  // On high-density displays the drawable has more pixels than the window has units, so both sizes
  // are needed to scale the mouse.
  SDL_GL_GetDrawableSize(window, &size.pixelWidth, &size.pixelHeight);
  if (size.pixelWidth <= 0 || size.pixelHeight <= 0) {
    size.pixelWidth = size.width;
    size.pixelHeight = size.height;
  }
  return size;
}

Uint32 EventWindow(const SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEMOTION: return e.motion.windowID;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return e.button.windowID;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: return e.tfinger.windowID;
    // Zero is no valid SDL window id, so SizeOf goes on to the focused window.
    default: return 0;
  }
}
}  // namespace

// Appends to `out` without clearing it. An event the game has no use for returns early and adds
// nothing.
void SdlInput::Translate(const SDL_Event& ev, const WindowSize& window, std::vector<InputEvent>& out) {
  InputEvent e;
  switch (ev.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // SDL repeats key-down while a key is held; only the first press is a change of state.
      if (ev.key.repeat) return;
      e.type = ev.type == SDL_KEYDOWN ? Type::KeyDown : Type::KeyUp;
      e.key = FromSdl(ev.key.keysym.sym);
      if (e.key == KeyCode::None) return;
      break;
    case SDL_MOUSEMOTION:
      // SDL also makes mouse events out of touches. The finger events already report those, so
      // passing both on would count a touch twice; buttons and wheel are filtered likewise.
      if (ev.motion.which == SDL_TOUCH_MOUSEID) return;
      e.type = Type::MouseMove;
      e.position = MousePoint(ev.motion.x, ev.motion.y, window);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (ev.button.which == SDL_TOUCH_MOUSEID) return;
      int b = ev.button.button;
      // SDL numbers the buttons left 1, middle 2, right 3, while the engine has right 1 and middle
      // 2. Side buttons are dropped before the move below is added.
      e.id = b == SDL_BUTTON_LEFT ? 0 : b == SDL_BUTTON_RIGHT ? 1 : b == SDL_BUTTON_MIDDLE ? 2 : -1;
      if (e.id < 0) return;
      // The pointer position comes with the button, as it does on the wire.
      InputEvent move;
      move.type = Type::MouseMove;
      move.position = MousePoint(ev.button.x, ev.button.y, window);
      // Goes in ahead of the button, so the pointer is already in place when the press or release
      // is applied.
      out.push_back(move);
      e.type = ev.type == SDL_MOUSEBUTTONDOWN ? Type::MouseDown : Type::MouseUp;
      break;
    }
    case SDL_MOUSEWHEEL:
      if (ev.wheel.which == SDL_TOUCH_MOUSEID) return;
      e.type = Type::MouseWheel;
      // With flipped scrolling SDL reports the opposite sign; negating it keeps up positive.
      e.value = static_cast<float>(ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -ev.wheel.y : ev.wheel.y);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      e.type = ev.type == SDL_FINGERDOWN ? Type::TouchDown : ev.type == SDL_FINGERUP ? Type::TouchUp : Type::TouchMove;
      e.id = FingerDevice(ev.tfinger.fingerId);
      e.position = FingerPoint(ev.tfinger.x, ev.tfinger.y, window);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      e.type = ev.type == SDL_CONTROLLERBUTTONDOWN ? Type::PadButtonDown : Type::PadButtonUp;
      e.id = ev.cbutton.which;
      e.index = PadButton(ev.cbutton.button);
      if (e.index < 0) return;
      break;
    case SDL_CONTROLLERAXISMOTION:
      e.type = Type::PadAxis;
      e.id = ev.caxis.which;
      PadAxis(ev.caxis.axis, ev.caxis.value, e.index, e.value);
      if (e.index < 0) return;
      break;
    default: return;
  }
  out.push_back(e);
}

// Three outcomes: focused, not focused, or nothing for events such as a move or resize that leave
// the focus as it was.
std::optional<bool> SdlInput::FocusAfter(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED: return true;
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_HIDDEN:
    case SDL_WINDOWEVENT_MINIMIZED: return false;
    default: return std::nullopt;
  }
}

void SdlInput::Poll() {
  // Headless runs take input from the script only, so a pad on the machine cannot change a replay.
  if (Application::isHeadless || !SDL_WasInit(SDL_INIT_VIDEO)) return;
  static bool padsReady = false;
  if (!padsReady) {
    // Set before the set-up, which therefore runs once per process.
    padsReady = true;
    // Stops SDL from making touch events out of the mouse, which would otherwise show up as
    // fingers.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);  // reports the pads already plugged in as added
  }
  // −1 equals neither 0 nor 1, so the first poll applies the wanted state; after that SDL is
  // called only on a change.
  static int cursorShown = -1;
  if (cursorShown != static_cast<int>(Cursor::visible)) {
    cursorShown = Cursor::visible;
    SDL_ShowCursor(Cursor::visible ? SDL_ENABLE : SDL_DISABLE);
  }
  std::vector<InputEvent> events;
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) {
    if (ev.type == SDL_QUIT || (ev.type == SDL_WINDOWEVENT && ev.window.event == SDL_WINDOWEVENT_CLOSE)) {
      Application::Quit();
      // Quitting does not stop the loop; events queued behind it are still handled.
      continue;
    }
    if (ev.type == SDL_WINDOWEVENT) {
      // The condition tests whether there is an answer, not the answer itself, so a lost focus
      // (false) is passed on too.
      if (auto focused = FocusAfter(ev.window)) Application::SetFocused(*focused);
      continue;
    }
    if (ev.type == SDL_CONTROLLERDEVICEADDED) {
      OpenPad(ev.cdevice.which);
      continue;
    }
    if (ev.type == SDL_CONTROLLERDEVICEREMOVED) {
      ClosePad(ev.cdevice.which);
      continue;
    }
    // The buffer is reused between events; without this, earlier ones would be applied again.
    events.clear();
    Translate(ev, SizeOf(EventWindow(ev)), events);
    for (const InputEvent& e : events) Input::Apply(e);
  }
}

}  // namespace engine
