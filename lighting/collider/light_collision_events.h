#pragma once
#include <span>

#include "lighting/source/light_collision_2d.h"

class LightingSource2D;

// The collision events of a light: which colliders its light reaches this frame, told to the
// colliders as enter, stay (OnCollision) and exit. All storage is reused between frames.
class LightCollisionEvents {
 public:
  // Sends this frame's events of the light and updates its lightignEventCache.
  static void Update(LightingSource2D& light);

  // The colliders the light reaches, with their lit outline points relative to the light,
  // without those whose points all lie in another collider's edge shadow. Valid until the next
  // call.
  static std::span<LightCollision2D> Collect(LightingSource2D& light);
};
