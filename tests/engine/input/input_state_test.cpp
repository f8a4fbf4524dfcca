/*
 * Pins down how Input turns raw events into what a game reads: key edges, smoothed and combined
 * axes, named buttons, touches and pads. The tests feed the static Input one frame of events at a
 * time and query it in between, because presses, releases and touch phases belong to a single
 * frame. Finger and pad ids in the events are arbitrary numbers, which Input maps to small ones
 * for the game. The expected smoothed values rest on frames of 20 ms.
 */
#include "engine/core/debug.h"
#include "tests/engine/input/input_fixture.h"

using namespace engine;
using T = InputEvent::Type;

TEST_F(InputTest, KeyEdgesHoldForTheFrameOfTheChangeOnly) {
  struct Step {
    std::vector<InputEvent> events;
    bool held, down, up;
  };
  std::vector<Step> steps = {
      {{Key(KeyCode::Space, true)}, true, true, false},
      {{}, true, false, false},
      {{Key(KeyCode::Space, true)}, true, false, false},  // a repeated press is no new edge
      {{Key(KeyCode::Space, false)}, false, false, true},
      {{}, false, false, false},
      {{Key(KeyCode::Space, true), Key(KeyCode::Space, false)}, false, true, true},  // tapped within a frame
      {{}, false, false, false},
  };
  for (std::size_t i = 0; i < steps.size(); ++i) {
    Input::BeginFrame();
    for (auto& e : steps[i].events) Input::Apply(e);
    Input::EndFrame(0.02f);
    EXPECT_EQ(Input::GetKey(KeyCode::Space), steps[i].held) << "frame " << i;
    EXPECT_EQ(Input::GetKeyDown(KeyCode::Space), steps[i].down) << "frame " << i;
    EXPECT_EQ(Input::GetKeyUp(KeyCode::Space), steps[i].up) << "frame " << i;
    EXPECT_FALSE(Input::GetKey(KeyCode::Return));
  }
}

TEST_F(InputTest, KeyAxisIsRawAtOnceAndSmoothedBySensitivityAndGravity) {
  // Sensitivity is the speed towards the side of a held button, gravity the speed back to 0 with
  // none held. Both are per second, which makes 0.1 and 0.2 for each 20 ms frame.
  Input::SetConfiguration({{.name = "Vertical0", .negativeButton = KeyCode::S, .positiveButton = KeyCode::W,
                            .sensitivity = 5, .gravity = 10},
                           {.name = "Snappy", .negativeButton = KeyCode::DownArrow, .positiveButton = KeyCode::UpArrow,
                            .sensitivity = 5, .gravity = 10, .snap = true}});
  Frame(Key(KeyCode::W, true));
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical0"), 1);
  EXPECT_NEAR(Input::GetAxis("Vertical0"), 0.1f, 1e-5f);  // 5 per second over 20 ms
  for (int i = 0; i < 20; ++i) Frame();
  EXPECT_FLOAT_EQ(Input::GetAxis("Vertical0"), 1);  // never past 1
  Frame(Key(KeyCode::W, false));
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical0"), 0);
  EXPECT_NEAR(Input::GetAxis("Vertical0"), 0.8f, 1e-5f);  // gravity 10 per second
  Frame(Key(KeyCode::S, true));
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical0"), -1);
  EXPECT_NEAR(Input::GetAxis("Vertical0"), 0.7f, 1e-5f);  // slides through towards −1
  Frame(Key(KeyCode::W, true));
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical0"), 0);  // both held cancel out

  for (int i = 0; i < 20; ++i) Frame(Key(KeyCode::UpArrow, true));
  // The value has reached 1 by now. Without snap one step would give 0.9; with it the opposite key
  // first sets the value to 0, and the step then gives -0.1.
  Frame(Key(KeyCode::UpArrow, false), Key(KeyCode::DownArrow, true));
  EXPECT_NEAR(Input::GetAxis("Snappy"), -0.1f, 1e-5f);  // snap: reverses from 0
}

TEST_F(InputTest, PadAxisHasADeadZoneAndEntriesOfOneNameCombine) {
  // Flipped leaves joyNum out and still follows the pad, which is number 1 as the first to
  // connect, whatever its id.
  Input::SetConfiguration({{.name = "Vertical", .type = AxisType::PadAxis, .axis = 1, .joyNum = 1, .deadZone = 0.25f},
                           {.name = "Vertical", .negativeButton = KeyCode::S, .positiveButton = KeyCode::W},
                           {.name = "Flipped", .type = AxisType::PadAxis, .axis = 1, .deadZone = 0.25f, .invert = true}});
  Frame(Pad(T::PadConnect, 9, 0, 0, "Pad"));
  struct Case {
    float stick, raw;
  };
  // The dead zone includes its edge, so 0.25 reads 0. Beyond it the stick's value passes
  // unchanged: 0.3 stays 0.3 and is not stretched to start from 0.
  for (Case c : {Case{0.1f, 0}, Case{0.25f, 0}, Case{-0.25f, 0}, Case{0.3f, 0.3f}, Case{-0.9f, -0.9f}, Case{1, 1}}) {
    Frame(Pad(T::PadAxis, 9, 1, c.stick));
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), c.raw) << c.stick;
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), c.raw) << c.stick;  // pad axes are not smoothed
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Flipped"), -c.raw) << c.stick;
  }
  // The key entry wins when it is the larger one.
  Frame(Pad(T::PadAxis, 9, 1, 0.3f), Key(KeyCode::S, true));
  // The larger magnitude wins and keeps its sign: 0.3 against -1 gives -1, not the sum -0.7.
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), -1);

  LogCapture log;
  EXPECT_FLOAT_EQ(Input::GetAxis("Nope"), 0);
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Nope"), 0);
  // Both getters share the record of reported names, so the two calls above make one error.
  EXPECT_EQ(log.CountContaining("'Nope'"), 1);  // one error per unknown name
}

TEST_F(InputTest, ButtonsAreNamedKeysOrPadButtons) {
  Input::SetConfiguration({{.name = "Cancel", .positiveButton = KeyCode::Escape, .altPositiveButton = KeyCode::JoystickButton1}});
  Frame(Pad(T::PadConnect, 3, 0, 0, "Pad"));
  Frame(Key(KeyCode::Escape, true));
  EXPECT_TRUE(Input::GetButtonDown("Cancel"));
  Frame();
  EXPECT_FALSE(Input::GetButtonDown("Cancel"));
  EXPECT_TRUE(Input::GetButton("Cancel"));
  // Escape goes up as the pad's button goes down, so Cancel is held in this frame and the one
  // before. It still counts as a new press, because the edge comes from the single key or button
  // and not from the combined held state.
  Frame(Key(KeyCode::Escape, false), Pad(T::PadButtonDown, 3, 1));
  EXPECT_TRUE(Input::GetButtonDown("Cancel"));
}

TEST_F(InputTest, TouchesKeepTheOrderTheFingersWentDown) {
  // fingerId is a small number given in the order of going down, so ids 70 and 30 become 0 and 1.
  Frame(Touch(T::TouchDown, 70, 10, 20), Touch(T::TouchDown, 30, 500, 20));
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  EXPECT_EQ(Input::GetTouch(0).position, (Vector2{10, 20}));
  EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);

  Frame(Touch(T::TouchMove, 30, 520, 25));
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(1).deltaPosition, (Vector2{20, 5}));

  Frame(Touch(T::TouchUp, 70, 12, 20));
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);  // seen for one frame, then gone

  // Finger 70's entry is gone by now and its number 0 is free. From here on list position and
  // fingerId differ, so code that follows a finger has to compare fingerId.
  Frame(Touch(T::TouchDown, 5, 300, 300));
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 1);  // the older finger comes first
  EXPECT_EQ(Input::GetTouch(1).fingerId, 0);  // the new one takes the free number
  EXPECT_EQ(Input::GetTouch(1).position, (Vector2{300, 300}));

  Frame(Touch(T::TouchMove, 99, 1, 1), Touch(T::TouchUp, 98, 1, 1));  // fingers that are not down
  EXPECT_EQ(Input::touchCount(), 2);
}

// Touch-downs that are never released (a device losing its lifts, a hostile script) cost no
// more than a bounded list: past the most fingers, the one down longest is canceled.
TEST_F(InputTest, TouchesNeverReleasedStayBounded) {
  // These are 20000 touch-downs with ids 0 to 19999. Canceled touches can still be listed beside
  // the live ones in their frame, hence the doubled limit; the empty frame after the loop clears
  // them out.
  for (int frame = 0; frame < 200; ++frame) {
    engine::Input::BeginFrame();
    for (int i = 0; i < 100; ++i) engine::Input::Apply(Touch(T::TouchDown, frame * 100 + i, 1, 1));
    engine::Input::EndFrame(0.02f);
    ASSERT_LE(Input::touchCount(), 2 * Input::kMaxTouches);
  }
  Frame();
  EXPECT_EQ(Input::touchCount(), Input::kMaxTouches);
  EXPECT_EQ(Input::GetTouch(Input::kMaxTouches - 1).phase, TouchPhase::Stationary);
  // 19999 is 199 * 100 + 99, the last finger to go down, so it must be among those kept and stand
  // at the end.
  Frame(Touch(T::TouchMove, 19999, 5, 5));
  EXPECT_EQ(Input::GetTouch(Input::kMaxTouches - 1).position, (Vector2{5, 5})) << "the newest fingers still move";
}

TEST_F(InputTest, PadsComeAndGoAndButtonSevenOfPadOneIsStart) {
  EXPECT_TRUE(Input::GetJoystickNames().empty());
  Frame(Pad(T::PadConnect, 41, 0, 0, "First Pad"), Pad(T::PadConnect, 42, 0, 0, "Second Pad"));
  EXPECT_EQ(Input::GetJoystickNames(), (std::vector<std::string>{"First Pad", "Second Pad"}));

  // Joystick1Button7 is the button of the pad in slot 1, while JoystickButton7 combines all pads
  // and has a press edge only if no pad held the button before.
  Frame(Pad(T::PadButtonDown, 41, 7));
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Joystick1Button7));
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::JoystickButton7));
  EXPECT_FALSE(Input::GetKey(KeyCode::Joystick2Button7));
  Frame(Pad(T::PadButtonDown, 42, 7));
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Joystick2Button7));
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::JoystickButton7));  // any pad: already held

  // A pad that goes away lets go of its buttons; its slot reads "" while pad 2 stays.
  Frame(Pad(T::PadDisconnect, 41));
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Joystick1Button7));
  EXPECT_TRUE(Input::GetKey(KeyCode::JoystickButton7));
  EXPECT_EQ(Input::GetJoystickNames(), (std::vector<std::string>{"", "Second Pad"}));
  Frame(Pad(T::PadButtonDown, 41, 3));  // from a pad that is gone: ignored
  EXPECT_FALSE(Input::GetKey(KeyCode::Joystick1Button3));

  // A new pad takes the free first slot.
  Frame(Pad(T::PadConnect, 43, 0, 0, "Third Pad"), Pad(T::PadButtonDown, 43, 0));
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Joystick1Button0));
  EXPECT_EQ(Input::GetJoystickNames(), (std::vector<std::string>{"Third Pad", "Second Pad"}));
  Frame(Pad(T::PadDisconnect, 43), Pad(T::PadDisconnect, 42));
  EXPECT_TRUE(Input::GetJoystickNames().empty());
}

TEST_F(InputTest, DpadDrivesAxesSixAndSeven) {
  // Buttons 11, 12 and 13 are up, down and left. Holding one sets the pad's axis as well, to 1 for
  // up and -1 for down or left, without any axis being configured.
  Frame(Pad(T::PadConnect, 1, 0, 0, "Pad"), Pad(T::PadButtonDown, 1, 11), Pad(T::PadButtonDown, 1, 13));
  EXPECT_FLOAT_EQ(Input::GetPadAxis(1, 7), 1);   // up
  EXPECT_FLOAT_EQ(Input::GetPadAxis(1, 6), -1);  // left
  Frame(Pad(T::PadButtonUp, 1, 11), Pad(T::PadButtonDown, 1, 12));
  EXPECT_FLOAT_EQ(Input::GetPadAxis(1, 7), -1);
  EXPECT_FLOAT_EQ(Input::GetPadAxis(0, 7), -1);  // any pad
}
