#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/gameplay/ball_motion.h"
#include "game/gameplay/match_rules.h"
#include "game/gameplay/paddle_motion.h"

using engine::Vector2;

namespace {

// Hands out scripted draws and counts how many were taken.
struct ScriptedDraws {
  std::vector<float> values;
  std::size_t taken = 0;
  std::function<float()> fn() {
    return [this] { return values.at(taken++); };
  }
};

TEST(BallMotion, ServeIsHorizontalTowardsTheDrawnSide) {
  EXPECT_EQ(ServeVelocity(0, 7), Vector2(-7, 0));
  EXPECT_EQ(ServeVelocity(1, 7), Vector2(7, 0));
}

TEST(BallMotion, HoldSpeedRestoresSpeedAndKeepsRest) {
  struct Case {
    Vector2 in;
    Vector2 out;
  } cases[] = {
      {{3, 4}, {6, 8}},              // slowed by a hit: back to speed 10
      {{0, -40}, {0, -10}},          // too fast: back to speed 10
      {{2e-5f, 0}, {10, 0}},         // tiny but above the threshold: scaled up
      {{1e-5f, 0}, {0, 0}},          // exactly the threshold counts as rest
      {{0, 0}, {0, 0}},              // rest stays rest
  };
  for (const Case& c : cases) {
    Vector2 v = HoldSpeed(c.in, 10);
    EXPECT_NEAR(v.x, c.out.x, 1e-4) << c.in.x << "," << c.in.y;
    EXPECT_NEAR(v.y, c.out.y, 1e-4) << c.in.x << "," << c.in.y;
  }
}

TEST(BallMotion, FacingFollowsTravelAndRestHasNoAngle) {
  EXPECT_NEAR(*FacingAngle({1, 0}), 0, 1e-4);
  EXPECT_NEAR(*FacingAngle({0, 2}), 90, 1e-4);
  EXPECT_NEAR(*FacingAngle({-1, -1}), -135, 1e-4);
  EXPECT_FALSE(FacingAngle({0, 0}));
  EXPECT_FALSE(FacingAngle({9e-6f, 0}));  // squared length below 1e-10
}

TEST(PaddleMotion, DirectionXIsTheUnitVectorsX) {
  EXPECT_FLOAT_EQ(DirectionX({3, 4}), 0.6f);
  EXPECT_FLOAT_EQ(DirectionX({-5, 0}), -1);
  EXPECT_FLOAT_EQ(DirectionX({1e-5f, 0}), 0);
}

TEST(PaddleMotion, FollowStepCoversItsShareAndClampsToTheTarget) {
  struct Case {
    float dt, speed, expected;
  } cases[] = {
      {1.0f / 60, 10, 1 + (7 - 1) / 6.0f},  // a sixth of the way at 60 fps and speed 10
      {0.5f, 2, 7},                         // dt × speed of exactly 1 jumps to the target
      {1, 5, 7},                            // more than 1 does not overshoot
      {0.1f, 0, 1},                         // speed 0 stays put
  };
  for (const Case& c : cases) EXPECT_NEAR(FollowStep(1, 7, c.dt, c.speed), c.expected, 1e-5) << c.dt << " " << c.speed;
}

TEST(PaddleMotion, ComputerReactsOnlyToAShallowApproach) {
  EXPECT_TRUE(ComputerReacts(1));
  EXPECT_TRUE(ComputerReacts(0.2000001f));
  // 0.2f is a hair above 0.2 as a double; the threshold is compared in double precision.
  EXPECT_EQ(ComputerReacts(0.2f), static_cast<double>(0.2f) > 0.2);
  EXPECT_FALSE(ComputerReacts(0.19f));
  EXPECT_FALSE(ComputerReacts(0));
  EXPECT_FALSE(ComputerReacts(-1));  // ball moving away
}

TEST(PaddleMotion, ComputerStepsTowardsTheBallWithinItsBounds) {
  const float bound = 2.25f, step = 0.1f;
  struct Case {
    float y, ball, expected;
    const char* why;
  } cases[] = {
      {0, 1, 0.1f, "ball above: one step up"},
      {0, -1, -0.1f, "ball below: one step down"},
      {0, 0, 0, "level with the ball: no step"},
      {0, -0.05f, 0, "down step passes the ball, up step takes it back"},
      {2.25f, 3, 2.25f, "at the upper bound: no step up"},
      {2.2f, 3, 2.3f, "just inside: may end one step past the bound"},
      {-2.25f, -3, -2.25f, "at the lower bound: no step down"},
      {-2.2f, -3, -2.3f, "just inside the lower bound"},
  };
  for (const Case& c : cases) EXPECT_NEAR(ComputerStep(c.y, c.ball, bound, step), c.expected, 1e-6) << c.why;
}

TEST(PaddleMotion, TouchHalvesSplitAtTheIntegerMiddle) {
  struct Case {
    int width;
    float x;
    bool p1, p2;
  } cases[] = {
      {1280, 100, true, false},  {1280, 1200, false, true},
      {1280, 640, false, false},  // exactly on the middle moves neither
      {1281, 640, false, false},  // odd width: the middle is 1281 / 2 = 640
      {1281, 640.5f, false, true},
      {1281, 639.9f, true, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TouchMovesPaddle(true, c.x, c.width), c.p1) << c.width << " " << c.x;
    EXPECT_EQ(TouchMovesPaddle(false, c.x, c.width), c.p2) << c.width << " " << c.x;
  }
}

TEST(PaddleMotion, BounceBandsWithTheirBoundariesInTheCentre) {
  struct Case {
    double paddleY, contactY;
    BounceBand band;
  } cases[] = {
      {0, 0.5, BounceBand::Upper},
      {0, -0.5, BounceBand::Lower},
      {0, 0, BounceBand::Centre},
      {0, 0.1, BounceBand::Centre},   // exactly 0.1 above is still the centre
      {0, -0.1, BounceBand::Centre},  // and exactly 0.1 below
      {0, std::nextafter(0.1, 1.0), BounceBand::Upper},
      {0, std::nextafter(-0.1, -1.0), BounceBand::Lower},
      {0, 0.1f, BounceBand::Upper},   // a float 0.1 lies a hair above the double 0.1
      {2, 2.05, BounceBand::Centre},
      {-1, -1.2, BounceBand::Lower},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ChooseBounceBand(c.paddleY, c.contactY), c.band) << c.paddleY << " " << c.contactY;
}

TEST(PaddleMotion, BounceVelocityPerBandAndDraw) {
  struct Case {
    float contactY, directionX;
    std::vector<float> draws;
    Vector2 expected;
    std::size_t drawsTaken;
  } cases[] = {
      {0.5f, -1, {}, {-8, 8}, 0},           // upper band, no draw
      {-0.5f, 0.6f, {}, {4.8f, -8}, 0},     // lower band keeps the x direction
      {0, -1, {80}, {-8, 0}, 1},            // centre, 80 exactly: straight
      {0, -1, {80.5f, 50.5f}, {-8, -8}, 2}, // centre, steep down
      {0, -1, {100, 50}, {-8, 8}, 2},       // centre, 50 exactly: up
      {0, 0, {10}, {0, 0}, 1},              // no horizontal motion: straight return stays at rest
      {0, 0, {90, 0}, {0, 8}, 2},           // no horizontal motion: leaves vertically
  };
  for (Case& c : cases) {
    ScriptedDraws draws{c.draws};
    Vector2 v = BounceVelocity(0, c.contactY, 8, c.directionX, draws.fn());
    EXPECT_NEAR(v.x, c.expected.x, 1e-5) << c.contactY;
    EXPECT_NEAR(v.y, c.expected.y, 1e-5) << c.contactY;
    EXPECT_EQ(draws.taken, c.drawsTaken);
  }
}

TEST(MatchRules, FinishRulePerMode) {
  struct Case {
    GameMode mode;
    int p1, p2;
    MatchEnd end;
    const char* key;
  } cases[] = {
      {GameMode::SINGLEPLAYER, 2, 2, MatchEnd::None, nullptr},
      {GameMode::SINGLEPLAYER, 3, 2, MatchEnd::Victory, nullptr},
      {GameMode::SINGLEPLAYER, 1, 3, MatchEnd::GameOver, nullptr},
      {GameMode::MULTIPLAYER, 2, 2, MatchEnd::None, nullptr},
      {GameMode::MULTIPLAYER, 3, 0, MatchEnd::Victory, "game_p1_win"},
      {GameMode::MULTIPLAYER, 2, 3, MatchEnd::Victory, "game_p2_win"},
      {GameMode::NONE, 0, 3, MatchEnd::Victory, "game_p2_win"},  // no mode: two-player rule
      {GameMode::NONE, 3, 1, MatchEnd::Victory, "game_p1_win"},
      {GameMode::SINGLEPLAYER, 4, 0, MatchEnd::None, nullptr},    // only exactly 3 finishes
  };
  for (const Case& c : cases) {
    MatchOutcome o = DecideMatchEnd(c.mode, c.p1, c.p2);
    EXPECT_EQ(o.end, c.end) << static_cast<int>(c.mode) << " " << c.p1 << ":" << c.p2;
    EXPECT_STREQ(o.winnerKey, c.key) << static_cast<int>(c.mode) << " " << c.p1 << ":" << c.p2;
  }
}

TEST(MatchRules, PauseKeyOnlyBeforeAnySideHasThree) {
  EXPECT_TRUE(PauseKeyAllowed(0, 0));
  EXPECT_TRUE(PauseKeyAllowed(2, 2));
  EXPECT_FALSE(PauseKeyAllowed(3, 2));
  EXPECT_FALSE(PauseKeyAllowed(1, 3));
}

}  // namespace
