/*
 * Draws the visible lit textures one after another with a single additive material, which is
 * retinted and retextured for each, and does nothing with the sprite atlas on or without a
 * manager, material or camera.
 */
#include "lighting/sprite/lighting_texture_buffer.h"

#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "lighting/graphics/lighting_graphics.h"
#include "lighting/manager/lighting_manager_2d.h"
#include "lighting/settings/lighting2d.h"
#include "lighting/sprite/lighting_texture_renderer_2d.h"
#include "lighting/sprite/tint_color.h"

void LightingTextureBuffer::Draw(engine::Camera* camera, Vector2D offset, float z) {
  if (Lighting2D::atlasSettings.lightingSpriteAtlas || LightingTextureRenderer2D::GetList().empty()) return;
  manager = LightingManager2D::Find();
  engine::Material* material = manager ? manager->materials.GetAdditive() : nullptr;
  if (!material || !camera) return;
  for (LightingTextureRenderer2D* id : LightingTextureRenderer2D::GetList()) {
    if (!id->texture || !id->InCamera(camera)) continue;
    SetTintColor(*material, id->color);
    material->mainTexture = id->texture;
    const engine::Vector3 p = id->transform()->position();
    // With the camera at x = 10, offset.x is -10 and a texture at 12 lands at 2.
    const engine::Vector2 position{static_cast<float>(p.x + offset.x), static_cast<float>(p.y + offset.y)};
    LightingGraphics::WithoutAtlas::DrawTexture(*material, position, id->size, 0, z);
    // Cleared so that the shared material does not keep the texture after its draw.
    material->mainTexture = nullptr;
  }
}
