#pragma once
#include "lighting/geometry/vector2d.h"

namespace engine {
class Camera;
}
class LightingManager2D;

// Lit textures drawn into a light map with the additive material, each tinted with its colour.
// With the sprite atlas on, none is drawn: the atlas pass draws from one page only.
class LightingTextureBuffer {
 public:
  // Every lit texture the camera sees, at depth z, positions moved by offset (the negated
  // game-camera position).
  static void Draw(engine::Camera* camera, Vector2D offset, float z);

 private:
  static inline LightingManager2D* manager = nullptr;
};
