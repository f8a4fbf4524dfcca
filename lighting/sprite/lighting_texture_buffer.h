#pragma once
#include "lighting/geometry/vector2d.h"

namespace engine {
class Camera;
}

// Lit textures drawn into a light map.
class LightingTextureBuffer {
 public:
  // Every lit texture the camera sees, at depth z, positions moved by offset. No lit-texture
  // component exists yet, so nothing is drawn.
  static void Draw(engine::Camera* camera, Vector2D offset, float z);
};
