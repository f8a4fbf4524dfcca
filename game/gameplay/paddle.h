#pragma once
#include <limits>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/vector.h"

namespace engine {
class GameObject;
class Rigidbody2D;
}  // namespace engine

// One side's paddle, moving up and down: by the computer, a touch, the mouse pointer, a
// keyboard axis or a game-pad axis. Its hits choose how the ball leaves it.
class Paddle : public engine::Behaviour {
 public:
  bool isPlayer1 = false;              // the left-hand paddle
  float speed = 0;                     // axis speed and follow rate; 4 for the computer
  float boundY = 2.25f;                // the computer paddle's local limit, ±boundY
  // Pointer and touch set the position past the physics, so they stop the centre at ±followBoundY
  // (world), where the walls stop the keys and the pad.
  float followBoundY = std::numeric_limits<float>::infinity();
  engine::Ref<engine::Rigidbody2D> rb;
  engine::Ref<engine::GameObject> ball;
  engine::Vector2 ballPos;             // the ball's local position when the computer last looked
  engine::Vector3 startPosition;
  float movement = 0;                  // this frame's axis value

  // Stops the paddle and puts it back at its starting place.
  void Reset();

  void Start() override;
  void Update() override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;

  static constexpr float kComputerSpeed = 4;

 private:
  bool IsComputer() const;
  void MoveAsComputer();
  void MoveAsSinglePlayer();
  void MoveAsTwoPlayers();
  // Moves the paddle part of the way towards the height of a screen point.
  void FollowScreenPoint(engine::Vector2 screenPoint);
};
