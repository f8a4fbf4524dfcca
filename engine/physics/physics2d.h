#pragma once
#include "engine/core/vector.h"

namespace engine {

class Collider2D;

// The 2D physics world: fixed steps, global settings and queries.
class Physics2D {
 public:
  static inline Vector2 gravity{0, -9.81f};
  static inline int velocityIterations = 8;
  static inline int positionIterations = 3;
  // Relative speeds below this do not bounce.
  static inline float bounceThreshold = 1;

  // Runs a physics step in every fixed step of the frame loop. Safe to call more than once.
  static void Install();
  // One step of `seconds`: transforms → bodies, step, bodies → transforms, then the
  // collision and trigger callbacks of the step.
  static void Simulate(float seconds);
  // The first collider whose shapes contain a world point, or none. Sees transforms moved
  // by code since the last step.
  static Collider2D* OverlapPoint(Vector2 point);
};

}  // namespace engine
