#pragma once
#include "lighting/geometry/vector2d.h"

// Ambient occlusion around occluding objects, drawn into a light map.
class LightingOcclusionCollider {
 public:
  // No occluding object exists in this game, so nothing is drawn.
  static void Draw(Vector2D offset, float z);
};
