#pragma once
#include "engine/core/component.h"

// A trigger area behind a paddle: the ball entering it scores for the other side.
class Goal : public engine::Behaviour {
 public:
  bool isPlayer1Goal = false;  // the goal player 1 defends: a ball in it is player 2's point

  void OnTriggerEnter2D(engine::Collider2D* other) override;
};
