/*
 * Drives the input-mode manager with scripted events, frame by frame, and checks the mode it puts
 * in GlobalGameState and whether the cursor shows. Creating the manager detects a mode from the
 * pad state at that moment; its first frame takes the pointer position without switching; later
 * frames switch on pad use or pointer movement. Mode, cursor and input are global state, so the
 * fixture resets them before each test.
 */
#include <vector>

#include "../game_fixture.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "game/gameplay/global_game_state.h"
#include "game/services/s_manager.h"

using engine::InputEvent;
using engine::ScriptedInput;

namespace {

using Type = InputEvent::Type;

class SManagerTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    engine::Input::Reset();
    engine::Input::Install();
    engine::Input::SetConfiguration({{.name = "Vertical", .type = engine::AxisType::PadAxis, .axis = 1},
                                     {.name = "Horizontal", .type = engine::AxisType::PadAxis, .axis = 0}});
    engine::Cursor::visible = true;
    GlobalGameState::gInputMode = InputMode::NONE;
    GlobalGameState::gHasGamepad = false;
  }
  void TearDown() override {
    engine::InputScript::Clear();
    engine::Input::Reset();
    GameTest::TearDown();
  }
  // Pairs an event with the frame it belongs to. The id is fixed at 1, so connect, button and axis
  // events all refer to the same pad.
  static ScriptedInput Event(int frame, Type type, int index = 0, engine::Vector2 position = {}, float value = 0) {
    InputEvent e;
    e.type = type;
    e.id = 1;
    e.index = index;
    e.position = position;
    e.value = value;
    e.name = "Test Pad";
    return {frame, e};
  }
  static ScriptedInput Mouse(int frame, float x, float y) { return Event(frame, Type::MouseMove, 0, {x, y}); }
  static ScriptedInput Pad(int frame) { return Event(frame, Type::PadConnect); }
  static ScriptedInput PadButton(int frame, int button) { return Event(frame, Type::PadButtonDown, button); }
  static ScriptedInput PadAxis(int frame, int axis, float value) { return Event(frame, Type::PadAxis, axis, {}, value); }
  static SManager* Create(const char* name = "SManager") { return engine::GameObject::Create(name)->AddComponent<SManager>(); }
};

TEST_F(SManagerTest, CreationDetectsThePad) {
  engine::InputScript::Use({Mouse(1, 40, 30)});
  RunFrames(1);
  SManager* manager = Create();
  EXPECT_EQ(SManager::Instance.get(), manager);
  EXPECT_EQ(GlobalGameState::gInputMode, InputMode::PC);
  EXPECT_TRUE(engine::Cursor::visible);
  // The position comes from the mouse event of frame 1. firstFrame is still true because no frame
  // has run since the manager was created.
  EXPECT_EQ(manager->lastMouseCoordinate, (engine::Vector3{40, 30, 0}));
  EXPECT_TRUE(manager->firstFrame);
  engine::World::Clear();

  // The frame count runs on from the first half: one frame has passed, so the pad is scripted for
  // frame 2.
  engine::InputScript::Use({Pad(2)});
  RunFrames(1);
  Create();
  EXPECT_EQ(GlobalGameState::gInputMode, InputMode::GAMEPAD);
  EXPECT_FALSE(engine::Cursor::visible);
  EXPECT_TRUE(GlobalGameState::gHasGamepad);
}

// Each case: the mode set after creation, the input of the following frames, the outcome.
TEST_F(SManagerTest, ModeTransitions) {
  struct Case {
    const char* what;
    bool padAtStart;
    InputMode from;
    std::vector<ScriptedInput> input;  // frames from 3 on (frame 2 is the manager's first)
    InputMode to;
    bool cursorVisible;
  };
  // The pointer starts at (100, 100), so 103 is a move of 3 px and 100.25 one of 0.25 px, too
  // small to count. On the stick 0.3 switches in either direction, while exactly 0.25 does not.
  // NONE and MOUSE get both pointer and button input and must ignore both.
  const std::vector<Case> cases = {
      {"pad button 0", true, InputMode::PC, {PadButton(3, 0)}, InputMode::GAMEPAD, false},
      {"pad button 3", true, InputMode::PC, {PadButton(3, 3)}, InputMode::GAMEPAD, false},
      {"pad button 4 is not a use", true, InputMode::PC, {PadButton(3, 4)}, InputMode::PC, true},
      {"stick beyond the dead zone", true, InputMode::PC, {PadAxis(3, 1, -0.3f)}, InputMode::GAMEPAD, false},
      {"stick sideways", true, InputMode::PC, {PadAxis(3, 0, 0.3f)}, InputMode::GAMEPAD, false},
      {"stick at the dead zone", true, InputMode::PC, {PadAxis(3, 1, 0.25f)}, InputMode::PC, true},
      {"pad connected late and used", false, InputMode::PC, {Pad(3), PadButton(4, 1)}, InputMode::GAMEPAD, false},
      {"pointer moved 3 px", true, InputMode::GAMEPAD, {Mouse(3, 103, 100)}, InputMode::PC, true},
      {"pointer jitter of 0.25 px", true, InputMode::GAMEPAD, {Mouse(3, 100.25f, 100)}, InputMode::GAMEPAD, false},
      {"pointer from keyboard", false, InputMode::KEYBOARD, {Mouse(3, 100, 101)}, InputMode::PC, true},
      {"none is left alone", true, InputMode::NONE, {Mouse(3, 150, 100), PadButton(3, 0)}, InputMode::NONE, true},
      {"mouse is left alone", true, InputMode::MOUSE, {Mouse(3, 150, 100), PadButton(3, 0)}, InputMode::MOUSE, true},
  };
  for (const Case& c : cases) {
    std::vector<ScriptedInput> script = {Mouse(1, 100, 100)};
    if (c.padAtStart) script.push_back(Pad(1));
    script.insert(script.end(), c.input.begin(), c.input.end());
    // Time restarts for each case, so that the scripted frame numbers count from 1 again.
    engine::Time::Reset();
    engine::Time::UseFixedFrameTime(0.02);
    engine::Input::Reset();
    engine::Input::SetConfiguration({{.name = "Vertical", .type = engine::AxisType::PadAxis, .axis = 1},
                                     {.name = "Horizontal", .type = engine::AxisType::PadAxis, .axis = 0}});
    engine::InputScript::Use(script);
    RunFrames(1);
    Create();
    RunFrames(1);  // the manager's first frame
    // The mode is forced only now because creation detects one itself and would overwrite an
    // earlier value. The cursor is then set to match, hidden for GAMEPAD alone.
    GlobalGameState::gInputMode = c.from;
    engine::Cursor::visible = c.from != InputMode::GAMEPAD;
    // Frames 3 to 5 run here, which covers the pad that connects in frame 3 and is used in frame
    // 4.
    RunFrames(3);
    EXPECT_EQ(GlobalGameState::gInputMode, c.to) << c.what;
    EXPECT_EQ(engine::Cursor::visible, c.cursorVisible) << c.what;
    engine::World::Clear();
  }
}

TEST_F(SManagerTest, PointerMovedInTheFirstFrameDoesNotLeaveGamepad) {
  // The pointer jumps in frame 2, the manager's first. The jump is recorded as the last position
  // but does not count as mouse use, so the mode detected from the pad stays.
  engine::InputScript::Use({Pad(1), Mouse(2, 300, 200)});
  RunFrames(1);
  SManager* manager = Create();
  RunFrames(1);
  EXPECT_EQ(GlobalGameState::gInputMode, InputMode::GAMEPAD);
  EXPECT_FALSE(manager->firstFrame);
  EXPECT_EQ(manager->lastMouseCoordinate, (engine::Vector3{300, 200, 0}));
}

TEST_F(SManagerTest, LaterCopyDetectsAfreshThenGoes) {
  engine::InputScript::Use({Pad(1)});
  RunFrames(1);
  engine::Ref<SManager> first = Create();
  // Detection with a pad connected does not choose KEYBOARD, so the change to GAMEPAD shows that
  // the copy ran its own detection.
  GlobalGameState::gInputMode = InputMode::KEYBOARD;
  engine::Ref<SManager> copy = Create("LaterScene");
  EXPECT_EQ(GlobalGameState::gInputMode, InputMode::GAMEPAD);
  RunFrames(1);
  EXPECT_FALSE(copy);
  EXPECT_TRUE(first);
  EXPECT_EQ(SManager::Instance.get(), first.get());
}

}  // namespace
