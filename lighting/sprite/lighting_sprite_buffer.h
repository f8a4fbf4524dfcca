#pragma once
#include "engine/core/vector.h"
#include "lighting/geometry/vector2d.h"
#include "lighting/geometry/virtual_sprite_renderer.h"

namespace engine {
class Camera;
class Material;
}  // namespace engine
class LightingManager2D;
class LightingSpriteRenderer2D;

// Lit sprites drawn into a light map, in registry order: with the sprite atlas on, the Particle
// sprites' atlas copies in one additive batch; otherwise each sprite on its own with the
// material of its type. A sprite without a sprite or out of the camera's view is skipped.
class LightingSpriteBuffer {
 public:
  // Every lit sprite the camera sees, at depth z, positions moved by offset (the negated
  // game-camera position).
  static void Draw(engine::Camera* camera, Vector2D offset, float z);

  class WithoutAtlas {
   public:
    static void Draw(engine::Camera* camera, Vector2D offset, float z);
  };
  class WithAtlas {
   public:
    static void Draw(engine::Camera* camera, Vector2D offset, float z);
  };

 private:
  // Per-draw scratch: the manager, the drawing record and where the current sprite goes.
  static inline LightingManager2D* manager = nullptr;
  static inline VirtualSpriteRenderer spriteRenderer;
  static inline engine::Vector2 position, scale;
  static inline float rotation = 0;

  // Places the current sprite into position, scale and rotation.
  static void Place(const LightingSpriteRenderer2D& id, Vector2D offset);
  // The light-map material of a type; none for an unknown type or a missing shader.
  static engine::Material* MaterialFor(const LightingSpriteRenderer2D& id);
};
