#pragma once
#include <functional>

#include "engine/core/vector.h"

// The paddle's movement and bounce rules, apart from the bodies and input they act on.

// x of the unit direction of v; 0 for a velocity of length 1e-5 or less.
float DirectionX(engine::Vector2 v);

// One pointer/touch follow step: the paddle's new world y. Covers frame time × speed of the
// remaining distance, clamped to [0, 1], so a large step lands on the target.
float FollowStep(float y, float targetY, float deltaTime, float speed);

// The computer reacts only while the ball heads its way at a shallow enough angle.
bool ComputerReacts(float ballDirectionX);

// The computer paddle's new local y: a step down, then a step up against the moved position,
// so a down step that passes the ball is taken back. Bounds are tested before each step.
float ComputerStep(float localY, float ballLocalY, float boundY, float step);

// Whether a touch at pixel x moves this paddle in a two-player match: player 1 owns the
// left half, player 2 the right; a touch exactly on the middle moves neither.
bool TouchMovesPaddle(bool isPlayer1, float touchX, int screenWidth);

enum class BounceBand { Upper, Lower, Centre };

// Where the ball met the paddle: more than 0.1 above or below its centre, or within 0.1
// (boundaries included). Compared in double precision.
BounceBand ChooseBounceBand(double paddleY, double contactY);

// The ball's velocity after a hit. `draw` gives uniform floats in [0, 100]; a centre hit
// returns straight when the first draw is at most 80, otherwise a second draw above 50
// sends it down and any other up.
engine::Vector2 BounceVelocity(double paddleY, double contactY, float ballSpeed, float ballDirectionX,
                               const std::function<float()>& draw);
