/*
 * Draws the listed light sprites that the camera can see, along one of two paths. Without the
 * atlas each sprite gets a material chosen by its type and a draw of its own; with it, the
 * particle sprites share one additive batch that samples the atlas page. Both paths use Place to
 * fill the static position, scale and rotation just before a sprite is drawn. The outer Draw must
 * run first, because it sets the manager that both paths use without a check.
 */
#include "lighting/sprite/lighting_sprite_buffer.h"

#include "engine/core/transform.h"
#include "engine/render/gl.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "lighting/atlas/sprite_atlas_manager.h"
#include "lighting/debug/lighting_debug.h"
#include "lighting/graphics/lighting_graphics.h"
#include "lighting/manager/lighting_manager_2d.h"
#include "lighting/settings/lighting2d.h"
#include "lighting/sprite/lighting_sprite_renderer_2d.h"
#include "lighting/sprite/tint_color.h"

using Type = LightingSpriteRenderer2D::Type;

void LightingSpriteBuffer::Draw(engine::Camera* camera, Vector2D offset, float z) {
  manager = LightingManager2D::Find();
  if (!manager || !camera || LightingSpriteRenderer2D::GetList().empty()) return;
  if (Lighting2D::atlasSettings.lightingSpriteAtlas)
    WithAtlas::Draw(camera, offset, z);
  else
    WithoutAtlas::Draw(camera, offset, z);
}

// The world position and offset are added in double precision and narrowed to float before
// offsetPosition is added: 100 with an offset of -98 and an offsetPosition of 0.5 gives 2.5.
// offsetPosition is neither turned nor scaled here.
void LightingSpriteBuffer::Place(const LightingSpriteRenderer2D& id, Vector2D offset) {
  const engine::Vector3 p = id.transform()->position();
  position = {static_cast<float>(p.x + offset.x) + id.offsetPosition.x,
              static_cast<float>(p.y + offset.y) + id.offsetPosition.y};
  scale = id.GetScale();
  rotation = id.GetRotation();
}

// Only the particle type takes the renderer's colour and alpha; the masks ignore them here. The
// tint goes onto a material shared by all particle sprites, so this has to be called again before
// each draw. A null result makes the caller skip the sprite.
engine::Material* LightingSpriteBuffer::MaterialFor(const LightingSpriteRenderer2D& id) {
  switch (id.type) {
    case Type::Particle: {
      engine::Material* material = manager->materials.GetAdditive();
      if (material) SetTintColor(*material, {id.color.r, id.color.g, id.color.b, id.alpha});
      return material;
    }
    case Type::WhiteMask:
      return manager->materials.GetWhiteSprite();
    case Type::BlackMask:
      return manager->materials.GetBlackSprite();
  }
  return nullptr;
}

void LightingSpriteBuffer::WithoutAtlas::Draw(engine::Camera* camera, Vector2D offset, float z) {
  for (LightingSpriteRenderer2D* id : LightingSpriteRenderer2D::GetList()) {
    std::shared_ptr<engine::Sprite> sprite = id->GetSprite();
    if (!sprite || !id->InCamera(camera)) continue;
    engine::Material* material = MaterialFor(*id);
    if (!material) continue;
    Place(*id, offset);
    spriteRenderer.sprite = std::move(sprite);
    spriteRenderer.flipX = id->flipX;
    spriteRenderer.flipY = id->flipY;
    // Read through spriteRenderer, since the local pointer was moved from above and is now empty.
    material->mainTexture = spriteRenderer.sprite->texture();
    LightingGraphics::WithoutAtlas::DrawSprite(*material, spriteRenderer, position, scale, rotation, z);
    material->mainTexture = nullptr;
  }
  spriteRenderer.sprite = nullptr;
}

void LightingSpriteBuffer::WithAtlas::Draw(engine::Camera* camera, Vector2D offset, float z) {
  engine::Material* material = manager->materials.GetAdditive();
  if (!material) return;
  // One batch cannot change its material between sprites, so the tint stays white and each
  // sprite's colour goes in through GL::Color before its vertices.
  SetTintColor(*material, {1, 1, 1, 1});
  material->mainTexture = SpriteAtlasManager::GetAtlasPage()->GetTexture();
  if (material->SetPass(0)) {
    engine::GL::Begin(engine::GL::TRIANGLES);
    for (LightingSpriteRenderer2D* id : LightingSpriteRenderer2D::GetList()) {
      if (id->type != Type::Particle) continue;  // the page holds no white or black stamps
      const std::shared_ptr<engine::Sprite> sprite = id->GetSprite();
      if (!sprite || !id->InCamera(camera)) continue;
      spriteRenderer.sprite = SpriteAtlasManager::RequestSprite(sprite.get(), SpriteAtlasRequest::Type::Normal);
      if (!spriteRenderer.sprite) continue;  // queued: on the page from the next frame
      spriteRenderer.flipX = id->flipX;
      spriteRenderer.flipY = id->flipY;
      Place(*id, offset);
      engine::GL::Color({id->color.r, id->color.g, id->color.b, id->alpha});
      LightingGraphics::WithAtlas::DrawSpriteDay(spriteRenderer, position, scale, rotation, z);
      ++LightingDebug::SpriteRenderersDrawn;
    }
    engine::GL::End();
  }
  // Outside the SetPass test, so the shared material lets go of the page even when nothing was
  // drawn.
  material->mainTexture = nullptr;
  spriteRenderer.sprite = nullptr;
}
