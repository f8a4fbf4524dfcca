#pragma once
#include "engine/core/vector.h"
#include "lighting/geometry/vector2d.h"
#include "lighting/geometry/virtual_sprite_renderer.h"

namespace engine {
class Camera;
}
class DayLightingShadowHeight;
class LightingCollider2D;

// The day passes of colliders: their sun shadows (fill and soft edge) and their day masks.
class DayLightingCollider {
 public:
  static inline Vector2D objectOffset;          // the collider's position in the camera's frame
  static inline engine::Vector2 objectOffset2;  // the same for sprite masks
  static inline engine::Vector2 scale{1, 1};    // day masks are drawn at the sprite's own size
  static inline LightingCollider2D* id = nullptr;
  static inline DayLightingShadowHeight* shadow = nullptr;
  static inline VirtualSpriteRenderer spriteRenderer;

  // The shadows of every collider in view with dayHeight, a height above 0 and a collider type
  // other than Mesh: the sprite outline's day shadow, unrotated and unscaled, at its position;
  // with commonSettings.drawSunPenumbra its soft edge sunPenumbra wide.
  static void Shadow(engine::Camera* camera, Vector2D offset, float z);
  // The sprites of the colliders in view with generateDayMask and mask type Sprite, drawn white.
  static void Mask(engine::Camera* camera, Vector2D offset, float z);

  class WithAtlas {
   public:
    static void Mask(engine::Camera* camera, Vector2D offset, float z);
  };
  class WithoutAtlas {
   public:
    static void Mask(engine::Camera* camera, Vector2D offset, float z);
  };

 private:
  static bool CastsDayShadow(LightingCollider2D& collider, engine::Camera& camera);
  static bool DrawsDayMask(LightingCollider2D& collider, engine::Camera& camera);
  static void PlaceMask(const LightingCollider2D& collider, Vector2D offset);
};
