/*
 * Computes movement and bounces from the arguments alone; chance enters only through the draw
 * function handed to BounceVelocity.
 */
#include "game/gameplay/paddle_motion.h"

#include "engine/core/mathf.h"

float DirectionX(engine::Vector2 v) { return v.normalized().x; }

float FollowStep(float y, float targetY, float deltaTime, float speed) {
  float t = engine::Mathf::Clamp01(deltaTime * speed);
  return y + (targetY - y) * t;
}

bool ComputerReacts(float ballDirectionX) { return static_cast<double>(ballDirectionX) > 0.2; }

float ComputerStep(float localY, float ballLocalY, float boundY, float step) {
  // With localY 1, the ball at 0.95 and a step of 0.08, this goes down to 0.92 and the next line
  // back up to 1.
  if (localY > -boundY && ballLocalY < localY) localY -= step;
  if (localY < boundY && ballLocalY > localY) localY += step;
  return localY;
}

bool TouchMovesPaddle(bool isPlayer1, float touchX, int screenWidth) {
  // Integer division: a width of 1281 gives a half of 640.
  float half = static_cast<float>(screenWidth / 2);
  return isPlayer1 ? touchX < half : touchX > half;
}

BounceBand ChooseBounceBand(double paddleY, double contactY) {
  if (paddleY + 0.1 < contactY) return BounceBand::Upper;
  if (paddleY - 0.1 > contactY) return BounceBand::Lower;
  return BounceBand::Centre;
}

engine::Vector2 BounceVelocity(double paddleY, double contactY, float ballSpeed, float ballDirectionX,
                               const std::function<float()>& draw) {
  float x = ballSpeed * ballDirectionX;
  switch (ChooseBounceBand(paddleY, contactY)) {
    case BounceBand::Upper: return {x, ballSpeed};
    case BounceBand::Lower: return {x, -ballSpeed};
    case BounceBand::Centre: break;
  }
  // A centre hit uses one draw, or two when the first exceeds 80; other hits use none.
  if (draw() <= 80.0f) return {x, 0};
  return {x, draw() > 50.0f ? -ballSpeed : ballSpeed};
}
