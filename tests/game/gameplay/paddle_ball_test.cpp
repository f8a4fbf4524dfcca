/*
 * Checks how paddles and ball move by placing them, giving the ball a velocity or scripting keys,
 * mouse and touches, and comparing positions after a set number of frames. Throw and Y are the two
 * ends of that path: one sets up the ball, the other reads a paddle's height. Expected steps are
 * worked out from a frame of 1/60 s. Input mode, input state and time scale are global, so loops
 * that change them set them again for the next case.
 */
#include "in_game_fixture.h"

#include "engine/physics/box_collider2d.h"
#include "engine/physics/capsule_collider2d.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "game/menu/pause_menu.h"

using engine::GameObject;
using engine::InputEvent;
using engine::Rigidbody2D;
using engine::Time;
using engine::Vector2;
using engine::Vector3;

namespace {

class PaddleBallTest : public InGameTest {
 protected:
  Rigidbody2D* ballBody() const { return ball()->rb.get(); }
  // Puts the ball at `at` flying with `velocity` (the ball holds its speed along it).
  void Throw(Vector2 at, Vector2 velocity) {
    ball()->transform()->SetPosition(at);
    ballBody()->SetVelocity(velocity);
  }
  float Y(bool player1) const { return paddle(player1)->transform()->position().y; }
};

TEST_F(PaddleBallTest, ComputerFollowsOnlyABallComingItsWayAtAShallowAngle) {
  Load(GameMode::SINGLEPLAYER);
  Paddle* computer = paddle(false);
  EXPECT_EQ(computer->speed, Paddle::kComputerSpeed);
  // The distance the computer's paddle covers in a single frame, which is why the cases below run
  // just one.
  const float step = Paddle::kComputerSpeed / 60.0f;
  struct Case {
    Vector2 velocity;
    float ballY;
    float expectedStep;
    const char* why;
  } cases[] = {
      {{9, 0}, 2, step, "towards it, ball above: one step up"},
      {{9, 2}, -2, -step, "towards it at an angle, ball below: one step down"},
      {{-9, 0}, 2, 0, "moving away"},
      {{1.5f, 9}, 2, 0, "too steep: x of the direction below 0.2"},
  };
  // The steep case has a direction x of 1.5 / sqrt(1.5² + 9²), about 0.16, under the limit of 0.2;
  // at {9, 2} it is about 0.98. The paddle goes back to height 0 each time, so the expected step
  // is also its final height.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    computer->transform()->SetPosition({computer->startPosition.x, 0, 0});
    Throw({0, c.ballY}, c.velocity);
    RunFrames(1);
    EXPECT_NEAR(Y(false), c.expectedStep, 1e-4);
  }
}

TEST_F(PaddleBallTest, ComputerStopsAboutItsBound) {
  Load(GameMode::SINGLEPLAYER);
  Paddle* computer = paddle(false);
  for (int i = 0; i < 200; ++i) {
    // Thrown again before each frame, so the ball stays above the paddle and coming its way for
    // the whole run and only the bound can stop the climb.
    Throw({0, 4}, {9, 0});
    RunFrames(1);
  }
  float step = Paddle::kComputerSpeed / 60.0f;
  // The paddle may end past its bound, but by no more than the one step that carried it over.
  EXPECT_GE(Y(false), computer->boundY);
  EXPECT_LE(Y(false), computer->boundY + step + 1e-4f);
}

TEST_F(PaddleBallTest, TwoPlayerTouchesMoveThePaddleOfTheirHalf) {
  Load(GameMode::MULTIPLAYER);
  // With the ball at rest, no goal or bounce can interfere while the touches are tried.
  ballBody()->SetVelocity({0, 0});
  const float h = 1280 / 2;
  struct Case {
    float x;
    bool movesP1, movesP2;
  } cases[] = {{100, true, false}, {1200, false, true}, {h, false, false}, {h - 0.5f, true, false}, {h + 0.5f, false, true}};
  // The middle is at 640: a touch exactly there belongs to neither half, while 639.5 moves player
  // 1 and 640.5 player 2. Both paddles return to their start each time, so a move in one case
  // cannot pass for one in the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    for (bool p1 : {true, false}) paddle(p1)->transform()->SetPosition(paddle(p1)->startPosition);
    Play({{1, Touch(InputEvent::Type::TouchDown, 1, {c.x, 600})}, {2, Touch(InputEvent::Type::TouchUp, 1, {c.x, 600})}});
    RunFrames(2);
    EXPECT_EQ(Y(true) > 0.01f, c.movesP1);
    EXPECT_EQ(Y(false) > 0.01f, c.movesP2);
  }
}

TEST_F(PaddleBallTest, SinglePlayerTouchAnywhereMovesPlayerOneAlone) {
  Load(GameMode::SINGLEPLAYER);
  Throw({0, 0}, {-9, 0});  // away from the computer, which then stays put
  Play({{1, Touch(InputEvent::Type::TouchDown, 1, {1200, 600})}, {3, Touch(InputEvent::Type::TouchUp, 1, {1200, 600})}});
  float before = Y(true);
  RunFrames(1);
  // In a window 720 high with a view of 10.8 units, a touch at 600 is 240 pixels above the middle,
  // or 3.6 units up. The paddle covers only a part of that way in one frame.
  float target = engine::Camera::main()->ScreenToWorldPoint({1200, 600, 0}).y;
  // One follow step: frame time × speed of the way there.
  EXPECT_NEAR(Y(true), before + (target - before) * (paddle(true)->speed / 60.0f), 1e-3);
  EXPECT_NEAR(Y(false), 0, 1e-5);
}

// The pause button sits at the top of the screen: a click or a tap on it pauses the match and
// leaves the paddle where it was, rather than leading it up to the button first.
TEST_F(PaddleBallTest, APressOnThePauseButtonDoesNotSteerThePaddle) {
  using Type = InputEvent::Type;
  auto mouse = [](Type type, Vector2 at) {
    InputEvent e;
    e.type = type;
    e.position = at;
    return e;
  };
  struct Case {
    const char* name;
    bool touch;
  } cases[] = {{"mouse", false}, {"touch", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(GameMode::SINGLEPLAYER);
    // Set by hand so that the pointer is what steers the paddle; in another mode it could stay put
    // for the wrong reason.
    GlobalGameState::gInputMode = InputMode::PC;
    Throw({0, 0}, {9, 0});
    const engine::Rect button = Find("HUD")->transform()->Find("Pause")->gameObject()->GetComponent<engine::RectTransform>()->ScreenRect();
    const Vector2 on{button.x + button.width / 2, button.y + button.height / 2};
    const float before = Y(true);
    // The mouse moves and presses within the same frame, as a move on its own would rightly lead
    // the paddle towards the button.
    if (c.touch)
      Play({{1, Touch(Type::TouchDown, 1, on)}, {3, Touch(Type::TouchUp, 1, on)}});
    else
      Play({{1, mouse(Type::MouseMove, on)}, {1, mouse(Type::MouseDown, on)}, {3, mouse(Type::MouseUp, on)}});
    RunFrames(3);
    EXPECT_TRUE(manager->pauseMenu->IsVisible()) << "the press reached the button";
    EXPECT_NEAR(Y(true), before, 1e-4);
    Time::timeScale = 1;
    engine::Input::Reset();
    engine::Input::Install();
    InstallGameInput();
  }
}

TEST_F(PaddleBallTest, PlayerOnesKeyboardAxisSwitchesTheModeToKeyboard) {
  Load(GameMode::SINGLEPLAYER);
  ASSERT_EQ(GlobalGameState::gInputMode, InputMode::PC);  // no pad at start
  Play({{1, Key(engine::KeyCode::W, true)}, {20, Key(engine::KeyCode::W, false)}});
  RunFrames(1);
  EXPECT_EQ(GlobalGameState::gInputMode, InputMode::KEYBOARD);
  // The velocity is checked because it outlasts the frame, whereas `movement` is already back at 0
  // by the time the test can read it.
  EXPECT_FLOAT_EQ(paddle(true)->rb->velocity().y, paddle(true)->speed);
  EXPECT_EQ(paddle(true)->movement, 0) << "set back at the end of the frame";
  float before = Y(true);
  RunFrames(10);
  EXPECT_GT(Y(true), before + 1.0f);
}

TEST_F(PaddleBallTest, TwoPlayerKeyboardAxesMoveEachPaddle) {
  Load(GameMode::MULTIPLAYER);
  // The two paddles are sent opposite ways, so mixing up the axes would show in both checks.
  Play({{1, Key(engine::KeyCode::S, true)}, {1, Key(engine::KeyCode::UpArrow, true)}});
  RunFrames(10);
  EXPECT_LT(Y(true), -0.5f);
  EXPECT_GT(Y(false), 0.5f);
}

// A pointer or touch at the screen's edge leads the paddle as far as the keys do, and no
// further: up to the wall, not through its rail.
TEST_F(PaddleBallTest, FollowedPointsKeepThePaddleInsideTheCourtLikeTheKeys) {
  using Type = InputEvent::Type;
  auto mouse = [](float y) {
    InputEvent e;
    e.type = Type::MouseMove;
    e.position = {200, y};
    return e;
  };
  struct Case {
    const char* name;
    GameMode mode;
    InputEvent follow;      // held for the whole run
    engine::KeyCode keys;   // the same paddle's key towards that edge
    bool up;
  } cases[] = {
      {"mouse at the top", GameMode::SINGLEPLAYER, mouse(719), engine::KeyCode::W, true},
      {"mouse at the bottom", GameMode::SINGLEPLAYER, mouse(0), engine::KeyCode::S, false},
      {"touch at the top", GameMode::MULTIPLAYER, Touch(Type::TouchDown, 1, {100, 719}), engine::KeyCode::W, true},
      {"touch at the bottom", GameMode::MULTIPLAYER, Touch(Type::TouchDown, 1, {100, 0}), engine::KeyCode::S, false},
  };
  // Plays each case twice in fresh matches, first with the key held and then with the pointer or
  // touch, and takes the height the keys reached as the measure for the second run.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(c.mode);
    GlobalGameState::gInputMode = InputMode::PC;
    Play({{1, Key(c.keys, true)}, {120, Key(c.keys, false)}});
    RunFrames(130);
    ballBody()->SetVelocity({0, 0});
    float byKeys = Y(true);
    Load(c.mode);
    GlobalGameState::gInputMode = InputMode::PC;
    Play({{1, c.follow}});
    RunFrames(130);
    float followed = Y(true);
    // Where the paddle's end meets the wall's inner edge.
    GameObject* wall = Find("Wall Top");
    // The furthest height of the paddle's centre: the wall's centre less half the wall's height
    // and half the paddle's. The top wall serves for both edges, since heights are compared
    // without their sign.
    float reach = wall->transform()->position().y - wall->GetComponent<engine::BoxCollider2D>()->size().y / 2 -
                  paddle(true)->GetComponent<engine::CapsuleCollider2D>()->size().y / 2;
    EXPECT_LE(std::abs(followed), reach + 1e-4f);
    // Together with the check above this leaves a narrow band: not past the wall, and at most 0.02
    // short of where the keys stop. The sign is checked separately because abs hides which edge
    // was reached.
    EXPECT_GE(std::abs(followed), std::abs(byKeys) - 0.02f) << "keys stop at " << byKeys;
    EXPECT_EQ(followed > 0, c.up);
    engine::Input::Reset();
    engine::Input::Install();
    InstallGameInput();
  }
}

TEST_F(PaddleBallTest, HitsAboveOrBelowTheCentreSendTheBallSteeplyThatWay) {
  Load(GameMode::MULTIPLAYER);
  Paddle* right = paddle(false);
  for (float offset : {0.5f, -0.5f}) {
    SCOPED_TRACE(offset);
    Throw({right->startPosition.x - 1.0f, offset}, {9, 0});
    RunFrames(20);
    Vector2 v = ballBody()->velocity();
    EXPECT_LT(v.x, 0) << "sent back";
    // A ratio of 1 between the vertical and horizontal parts means 45 degrees, and the speed must
    // survive the change of direction.
    EXPECT_NEAR(v.y / std::abs(v.x), offset > 0 ? 1 : -1, 1e-3) << "at 45 degrees";
    EXPECT_NEAR(v.magnitude(), ball()->speed, 1e-3);
  }
}

// A steep ball that has got past a paddle's face and falls on its end must glance off it into
// the goal or back into play, not bounce up and down between the end and the wall.
TEST_F(PaddleBallTest, ABallFallingOnAPaddlesEndIsNotCaughtAgainstTheWall) {
  Load(GameMode::MULTIPLAYER);
  Paddle* left = paddle(true);
  for (float side : {1.0f, -1.0f}) {
    SCOPED_TRACE(side);
    left->transform()->SetPosition({left->startPosition.x, side * 2.8f, 0});
    // Both sides are played in one match, so a goal from the first round is still on the score and
    // only a further point counts.
    int pointsBefore = manager->player2Score;
    Throw({left->startPosition.x + 0.05f, side * 4.0f}, {-0.3f, -side * 9});
    int frames = 0;
    // Ends as soon as the ball is in the goal or half a unit back in front of the paddle. The cap
    // of 120 frames stops the loop if it stays caught, and the limit of 30 allows half a second.
    while (manager->player2Score == pointsBefore && ball()->transform()->position().x < left->startPosition.x + 0.5f &&
           frames < 120)
      RunFrames(1), ++frames;
    EXPECT_LT(frames, 30) << "still between the paddle's end and the wall";
  }
}

TEST_F(PaddleBallTest, BallInAGoalScoresForTheOtherSideAndIsServedAgain) {
  Load(GameMode::MULTIPLAYER);
  Throw({-8.9f, 2}, {-9, 0});
  RunFrames(5);
  EXPECT_EQ(manager->player2Score, 1);
  EXPECT_EQ(manager->player1Score, 0);
  Vector3 p = ball()->transform()->position();
  EXPECT_LT(std::abs(p.x), 1.0f) << "served from the start";
  // The serve may go to either side, so only its size is checked; it must be level and at full
  // speed.
  EXPECT_NEAR(std::abs(ballBody()->velocity().x), ball()->speed, 1e-3);
  EXPECT_NEAR(ballBody()->velocity().y, 0, 1e-4);
}

TEST_F(PaddleBallTest, ABallAtRestStaysAtRestAndKeepsItsRotation) {
  Load(GameMode::MULTIPLAYER);
  Throw({0, 0}, {0, 5});
  RunFrames(1);
  float angle = ball()->transform()->eulerAngles().z;
  EXPECT_NEAR(angle, 90, 1e-2);
  // A velocity of zero has no direction, so the ball must neither be given speed again nor be
  // turned from the 90 degrees of its last flight.
  ballBody()->SetVelocity({0, 0});
  RunFrames(5);
  EXPECT_EQ(ballBody()->velocity(), Vector2(0, 0));
  EXPECT_NEAR(ball()->transform()->eulerAngles().z, angle, 1e-3);
}

}  // namespace
