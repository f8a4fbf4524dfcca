/*
 * Checks that a text input script drives the game's input as live SDL events do, and that bad
 * script lines are reported by file and line. SDL events pass through SdlInput::Translate and
 * Input::Apply, script text through InputScript::Parse, Use and Play. Both routes end in the same
 * static Input state, so the comparison resets it between the runs and reads it back as one string
 * per frame. A frame's events are fed between BeginFrame and EndFrame, and the state is read after
 * that.
 */
#include <SDL.h>

#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/debug.h"
#include "engine/input/sdl_input.h"
#include "tests/engine/input/input_fixture.h"

using namespace engine;

namespace {

// Everything a game can read back from the input state.
std::string Snapshot() {
  // A string makes a failed comparison show both states in full. std::to_string prints floats with
  // six decimals, so smaller differences do not count. State that is not added here can differ
  // without any test noticing.
  std::string s;
  for (int k = 1; k < static_cast<int>(KeyCode::Count); ++k) {
    auto key = static_cast<KeyCode>(k);
    if (Input::GetKey(key) || Input::GetKeyDown(key) || Input::GetKeyUp(key))
      s += std::string(KeyCodeName(key)) + (Input::GetKey(key) ? "+" : "") + (Input::GetKeyDown(key) ? "v" : "") +
           (Input::GetKeyUp(key) ? "^" : "") + " ";
  }
  Vector3 m = Input::mousePosition();
  s += "mouse " + std::to_string(m.x) + "," + std::to_string(m.y) + " wheel " + std::to_string(Input::mouseScrollDelta());
  for (int b = 0; b < 3; ++b)
    s += std::to_string(Input::GetMouseButton(b)) + std::to_string(Input::GetMouseButtonDown(b)) +
         std::to_string(Input::GetMouseButtonUp(b));
  for (const Touch& t : Input::touches())
    s += " touch " + std::to_string(t.fingerId) + "@" + std::to_string(t.position.x) + "," +
         std::to_string(t.position.y) + ":" + std::to_string(static_cast<int>(t.phase));
  for (const std::string& n : Input::GetJoystickNames()) s += " pad[" + n + "]";
  for (int a = 0; a < kPadAxisCount; ++a) s += " " + std::to_string(Input::GetPadAxis(1, a));
  return s;
}

SDL_Event KeyEvent(Uint32 type, SDL_Keycode sym) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = sym;
  return e;
}
SDL_Event Motion(int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}
SDL_Event Wheel(int steps) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.y = steps;
  e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  return e;
}

SDL_Event Button(Uint32 type, Uint8 button, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}
SDL_Event PadButton(Uint32 type, SDL_JoystickID pad, Uint8 button) {
  SDL_Event e{};
  e.type = type;
  e.cbutton.which = pad;
  e.cbutton.button = button;
  return e;
}
SDL_Event PadAxis(SDL_JoystickID pad, Uint8 axis, Sint16 value) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.which = pad;
  e.caxis.axis = axis;
  e.caxis.value = value;
  return e;
}

}  // namespace

TEST_F(InputTest, ScriptGivesTheSameStateAsTheEquivalentSdlEvents) {
  // A high-DPI window: 400x300 window units, 800x600 pixels.
  const SdlInput::WindowSize window{400, 300, 800, 600};
  // Frame by frame: SDL events, and the script lines that say the same.
  std::vector<std::vector<SDL_Event>> sdl = {
      {KeyEvent(SDL_KEYDOWN, SDLK_w), Motion(50, 75)},
      {Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 50, 75), Finger(SDL_FINGERDOWN, 7, 0.25f, 0.5f)},
      {KeyEvent(SDL_KEYUP, SDLK_w), KeyEvent(SDL_KEYDOWN, SDLK_F5), Finger(SDL_FINGERMOTION, 7, 0.5f, 0.25f),
       Finger(SDL_FINGERDOWN, 8, 0.75f, 0.75f)},
      {Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 60, 80), Wheel(-2), Wheel(-1), Finger(SDL_FINGERUP, 7, 0.5f, 0.25f),
       PadButton(SDL_CONTROLLERBUTTONDOWN, 5, SDL_CONTROLLER_BUTTON_START),
       PadAxis(5, SDL_CONTROLLER_AXIS_LEFTY, -32767), PadAxis(5, SDL_CONTROLLER_AXIS_RIGHTX, 16384)},
      {PadButton(SDL_CONTROLLERBUTTONUP, 5, SDL_CONTROLLER_BUTTON_START),
       PadButton(SDL_CONTROLLERBUTTONDOWN, 5, SDL_CONTROLLER_BUTTON_DPAD_LEFT), KeyEvent(SDL_KEYDOWN, SDLK_LSHIFT)},
  };
  // Script positions are pixels with y counted up from the bottom, so SDL's values are scaled and
  // flipped: the mouse at 50, 75 becomes 100 and 600 - 150 = 450, the finger at 0.25, 0.5 becomes
  // 200, 300. An SDL button event carries a position too, hence the mouse-move before mouse-down
  // and mouse-up. The left stick's -32767 reads 1 here, and 16384 / 32767 is 0.500015 to the six
  // decimals Snapshot prints.
  const char* script = R"(# the same as the SDL events above
1 key-down W
1 mouse-move 100 450
2 mouse-move 100 450
2 mouse-down 0
2 touch-down 7 200 300
3 key-up W
3 key-down F5
3 touch-move 7 400 450
3 touch-down 8 600 150
4 mouse-move 120 440
4 mouse-up 0
4 mouse-wheel -2
4 mouse-wheel -1
4 touch-up 7 400 450
4 pad-down 5 7
4 pad-axis 5 1 1
4 pad-axis 5 2 0.500015
5 pad-up 5 7
5 pad-down 5 13
5 key-down LeftShift
)";
  // Neither list contains a connection, so both runs connect pad 5 by hand before its button and
  // axis events arrive.
  InputEvent connect;
  connect.type = InputEvent::Type::PadConnect;
  connect.id = 5;
  connect.name = "Pad";

  std::vector<std::string> fromSdl, fromScript;
  Input::Apply(connect);
  for (auto& frame : sdl) {
    Input::BeginFrame();
    std::vector<InputEvent> events;
    for (const SDL_Event& e : frame) SdlInput::Translate(e, window, events);
    for (const InputEvent& e : events) Input::Apply(e);
    Input::EndFrame(0.02f);
    fromSdl.push_back(Snapshot());
  }

  // After the last frame F5, LeftShift and finger 8 are still down and the pad is connected;
  // without this they would leak into the script's run.
  Input::Reset();
  std::string error;
  auto parsed = InputScript::Parse(script, "same.txt", error);
  ASSERT_TRUE(parsed) << error;
  InputScript::Use(*parsed);
  Input::Apply(connect);
  // Script frames count from 1, so frame n is compared with sdl[n - 1].
  for (int frame = 1; frame <= static_cast<int>(sdl.size()); ++frame) {
    Input::BeginFrame();
    InputScript::Play(frame);
    Input::EndFrame(0.02f);
    fromScript.push_back(Snapshot());
  }
  for (std::size_t i = 0; i < sdl.size(); ++i) EXPECT_EQ(fromScript[i], fromSdl[i]) << "frame " << i + 1;
  // Guards against a Snapshot that never changes, with which the loop above would pass and prove
  // nothing.
  EXPECT_NE(fromSdl[0], fromSdl[1]);
}

TEST_F(InputTest, ScriptEventsAndTheirValues) {
  std::string error;
  // Frames 3, 1 and 2 come back in file order, not sorted. The outer spaces, the blank line and
  // the CRLF ending must not end up in a value, while the space inside the pad's name stays.
  auto events = InputScript::Parse("  # comment\n\n3 pad-connect 2 Wireless Controller  \n1 touch-up 4 1.5 -2\r\n"
                                   "2 pad-axis 0 7 -1\n",
                                   "ok.txt", error);
  ASSERT_TRUE(events) << error;
  ASSERT_EQ(events->size(), 3u);
  EXPECT_EQ((*events)[0].frame, 3);
  EXPECT_EQ((*events)[0].event.name, "Wireless Controller");
  EXPECT_EQ((*events)[1].event.type, InputEvent::Type::TouchUp);
  EXPECT_EQ((*events)[1].event.position, (Vector2{1.5f, -2}));
  EXPECT_EQ((*events)[2].event.index, 7);
  EXPECT_FLOAT_EQ((*events)[2].event.value, -1);
}

// The example block of the README's "Input scripts" section, as it stands there.
std::string ReadmeScriptExample() {
  std::ifstream in(std::string(SHADEBALL_SOURCE_DIR) + "/README.md");
  std::string text((std::istreambuf_iterator<char>(in)), {});
  auto section = text.find("## Input scripts");
  // Without the heading this search starts at npos and finds nothing, and open + 4 then wraps
  // round to 3; the check before substr catches that. The 4 covers three backquotes and the
  // newline.
  auto open = text.find("```\n", section);
  auto close = text.find("```", open + 4);
  if (section == std::string::npos || open == std::string::npos || close == std::string::npos) return "";
  return text.substr(open + 4, close - open - 4);
}

TEST_F(InputTest, ReadmeExampleParsesWithItsComments) {
  std::string example = ReadmeScriptExample();
  ASSERT_NE(example.find('#'), std::string::npos) << "no commented example in the README";
  std::string error;
  auto events = InputScript::Parse(example, "README.md", error);
  ASSERT_TRUE(events) << error;
  // The count and the indexes below are tied to the README's text, so its example and this test
  // have to change together.
  ASSERT_EQ(events->size(), 10u);
  EXPECT_EQ((*events)[0].event.key, KeyCode::W);
  EXPECT_FLOAT_EQ((*events)[4].event.value, -1) << "the wheel's steps";
  const auto& connect = (*events)[6];
  EXPECT_EQ(connect.event.type, InputEvent::Type::PadConnect);
  EXPECT_EQ(connect.event.name, "Wireless Controller");  // the trailing comment is not part of the name
  EXPECT_FLOAT_EQ((*events)[8].event.value, -0.5f);
}

TEST_F(InputTest, CommentsAndBlankLinesAroundEvents) {
  std::string error;
  // A # ends the content even right after a value, so the first key is A and not A#.
  auto events = InputScript::Parse("#\n   \t\n\r\n1 key-down A# no space needed\n  # indented\n2 key-up A   #\n",
                                   "comments.txt", error);
  ASSERT_TRUE(events) << error;
  ASSERT_EQ(events->size(), 2u);
  EXPECT_EQ((*events)[0].event.key, KeyCode::A);
  EXPECT_EQ((*events)[1].frame, 2);
  // With its comment cut off, the second line is a lone frame number, which is an error and not a
  // blank line.
  EXPECT_FALSE(InputScript::Parse("1 key-down A\n2 # only a frame\n", "half.txt", error));
  EXPECT_EQ(error.rfind("half.txt:2: expected a frame number and an event", 0), 0u) << error;
}

TEST_F(InputTest, MalformedScriptLineNamesFileAndLine) {
  struct Case {
    const char* line;
    const char* reason;
  };
  // Frame numbers start at 1, and nan is refused although parsers such as strtof accept it. The
  // range cases sit just past the limit, such as button 20 of 0 to 19.
  for (Case c : {Case{"1 key-down Foo", "unknown key 'Foo'"},
                 Case{"1 kye-down A", "unknown event 'kye-down'"},
                 Case{"0 key-down A", "bad frame number '0'"},
                 Case{"x key-down A", "bad frame number 'x'"},
                 Case{"1", "expected a frame number and an event"},
                 Case{"1 key-down", "key-down expects 1 value(s)"},
                 Case{"1 key-down A B", "key-down expects 1 value(s)"},
                 Case{"1 mouse-move 10 ten", "mouse-move needs two numbers"},
                 Case{"1 mouse-move 10 nan", "mouse-move needs two numbers"},
                 Case{"1 mouse-down 3", "mouse button must be 0, 1 or 2"},
                 Case{"1 mouse-wheel up", "mouse-wheel needs a number of steps"},
                 Case{"1 touch-down -1 0 0", "bad touch id '-1'"},
                 Case{"1 pad-connect", "pad-connect expects a pad id and a name"},
                 Case{"1 pad-down 0 20", "pad button must be 0 to 19"},
                 Case{"1 pad-axis 0 8 0", "pad axis must be 0 to 7"},
                 Case{"1 pad-axis 0 1 1.5", "axis value must be from -1 to 1"}}) {
    // The bad line comes third, after a comment and a good event: the reported 3 shows that
    // comment lines are counted, and the good lines around it do not save the parse.
    std::string text = "# fine\n1 key-down A\n" + std::string(c.line) + "\n2 key-up A\n";
    std::string error;
    EXPECT_FALSE(InputScript::Parse(text, "bad.txt", error)) << c.line;
    EXPECT_EQ(error.rfind("bad.txt:3: ", 0), 0u) << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

TEST_F(InputTest, ScriptPlaysEachEventInItsFrame) {
  std::string error;
  auto events = InputScript::Parse("2 key-down A\n4 key-up A\n2 key-down B\n", "frames.txt", error);
  ASSERT_TRUE(events);
  InputScript::Use(*events);
  std::vector<std::string> seen;
  for (int frame = 1; frame <= 5; ++frame) {
    Input::BeginFrame();
    InputScript::Play(frame);
    Input::EndFrame(0.02f);
    // Shows the edges of A but the held state of B, so frame 2 gives Ab and the b stays from then
    // on. B's line stands after the one for frame 4 and still plays in frame 2, so a script need
    // not be sorted.
    seen.push_back(std::string(Input::GetKeyDown(KeyCode::A) ? "A" : "") + (Input::GetKey(KeyCode::B) ? "b" : "") +
                   (Input::GetKeyUp(KeyCode::A) ? "^" : ""));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"", "Ab", "b", "b^", "b"}));
  LogCapture log;
  EXPECT_FALSE(InputScript::Load("/nonexistent/input.txt"));
  EXPECT_TRUE(log.Contains("/nonexistent/input.txt"));
}
