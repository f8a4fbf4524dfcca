/*
 * Tells whether a light-blocking object has changed since the last check, by comparing its
 * placement, and for sprite-based shapes also the renderer's state, with stored values. Update
 * clears the moved flag first, so the flag speaks for the latest call alone. Reset forgets the
 * placement and the version, which makes the next Update compare the transform again.
 */
#include "lighting/collider/lighting_collider_movement.h"

#include "engine/core/transform.h"
#include "engine/render/sprite_renderer.h"
#include "lighting/collider/lighting_collider_2d.h"

namespace {

// The stored value is replaced only when this returns true, so slow drift adds up instead of being
// lost: from 0, steps of 0.000004 give squares of 1.6e-11, 6.4e-11 and 1.44e-10, and the third
// passes the limit.
bool Differs(engine::Vector2 a, engine::Vector2 b) {
  const float dx = a.x - b.x, dy = a.y - b.y;
  return dx * dx + dy * dy >= LightingColliderMovement::kMinMoveSquared;
}

}  // namespace

void LightingColliderMovement::Reset() {
  movedPosition = {0, 0};
  movedScale = {0, 0};
  movedRotation = 0;
  transformVersion = kNoVersion;
}

bool LightingColliderMovement::ComparesRenderer(const LightingCollider2D& collider) {
  const LightingColliderShape& shape = collider.shape;
  return collider.spriteRenderer &&
         (shape.maskType == MaskType::SpriteCustomPhysicsShape || shape.colliderType == ColliderType::SpriteCustomPhysicsShape ||
          shape.maskType == MaskType::Sprite);
}

void LightingColliderMovement::Update(LightingCollider2D& collider) {
  moved = false;
  const engine::Transform& t = *collider.transform();
  if (const unsigned long long version = t.version(); version != transformVersion) {
    transformVersion = version;
    const engine::Vector3 position = t.position(), scale = t.lossyScale();
    float rotation = t.eulerAngles().z;
    // Makes -90 and 270 compare as equal.
    if (rotation < 0) rotation += 360;
    const engine::Vector2 position2{position.x, position.y}, scale2{scale.x, scale.y};
    if (Differs(position2, movedPosition)) {
      movedPosition = position2;
      moved = true;
    }
    if (Differs(scale2, movedScale)) {
      movedScale = scale2;
      moved = true;
    }
    if (rotation != movedRotation) {
      movedRotation = rotation;
      moved = true;
    }
  }

  LightingColliderShape& shape = collider.shape;
  const engine::SpriteRenderer* renderer = collider.spriteRenderer.get();
  if (!renderer) return;
  if (shape.maskType == MaskType::SpriteCustomPhysicsShape || shape.colliderType == ColliderType::SpriteCustomPhysicsShape) {
    if (renderer->flipX != flipX || renderer->flipY != flipY) {
      flipX = renderer->flipX;
      flipY = renderer->flipY;
      moved = true;
      shape.ResetWorld();
    }
    if (renderer->sprite != shape.originalSprite) {
      shape.originalSprite = renderer->sprite;
      shape.atlasSprite = nullptr;
      moved = true;
      shape.ResetLocal();
    }
  }
  // An outline shape has stored the new sprite by now, so this catches objects that use the sprite
  // for the mask alone; their geometry is kept.
  if (shape.maskType == MaskType::Sprite && renderer->sprite != shape.originalSprite) {
    shape.originalSprite = renderer->sprite;
    shape.atlasSprite = nullptr;
    moved = true;
  }
}
