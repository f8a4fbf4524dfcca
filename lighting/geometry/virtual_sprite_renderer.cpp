/*
 * Copies a sprite renderer's drawing state, so that later changes to the renderer's own fields
 * leave the record untouched.
 */
#include "lighting/geometry/virtual_sprite_renderer.h"

#include "engine/render/sprite_renderer.h"

void VirtualSpriteRenderer::Set(const engine::SpriteRenderer& spriteRenderer) {
  sprite = spriteRenderer.sprite;
  color = spriteRenderer.color;
  material = spriteRenderer.sharedMaterial;
  flipX = spriteRenderer.flipX;
  flipY = spriteRenderer.flipY;
}
