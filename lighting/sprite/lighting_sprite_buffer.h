#pragma once
#include "lighting/geometry/vector2d.h"

namespace engine {
class Camera;
}

// Lit sprites drawn into a light map.
class LightingSpriteBuffer {
 public:
  // Every lit sprite the camera sees, at depth z, positions moved by offset. No lit-sprite
  // component exists yet, so nothing is drawn.
  static void Draw(engine::Camera* camera, Vector2D offset, float z);
};
