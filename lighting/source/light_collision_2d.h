#pragma once
#include <vector>

#include "engine/core/object.h"
#include "lighting/geometry/vector2d.h"

class LightingSource2D;
class LightingCollider2D;

enum class LightingEventState { OnCollision = 0, OnCollisionEnter = 1, OnCollisionExit = 2, None = 3 };

// One light reaching one collider: the lit points of the collider's outline, relative to the light.
struct LightCollision2D {
  engine::Ref<LightingSource2D> lightSource;
  engine::Ref<LightingCollider2D> collider;
  // Empty for exit events.
  std::vector<Vector2D> pointsColliding;
  LightingEventState lightingEventState = LightingEventState::None;
};
