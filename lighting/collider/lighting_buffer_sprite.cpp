/*
 * Draws a collider's sprite as a mask into a light's buffer, either from a copy in the shared
 * atlas or from the sprite's own texture. Both ways first ask CanMask, then have PlaceMask write
 * the placement into the static fields of LightingBufferBase, which the draw call reads right
 * after. The atlas way can end without drawing, with the object queued on the buffer.
 */
#include "lighting/collider/lighting_buffer_sprite.h"

#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "lighting/atlas/sprite_atlas_manager.h"
#include "lighting/buffer/lighting_buffer_2d.h"
#include "lighting/buffer/lighting_buffer_base.h"
#include "lighting/collider/lighting_collider_2d.h"
#include "lighting/debug/lighting_debug.h"
#include "lighting/graphics/lighting_graphics.h"
#include "lighting/source/lighting_source_2d.h"

namespace {

// Whether the object has a sprite to mask with and the buffer's light reaches it.
bool CanMask(LightingBuffer2D& buffer, LightingCollider2D& id) {
  // Both Mask functions use the sprite and its renderer without another check, so they rely on
  // this test.
  return id.Reaches(buffer) && id.shape.originalSprite && id.spriteRenderer;
}

// Places the mask: LightingBufferBase::p relative to the light, scale the object's world scale.
void PlaceMask(const LightingBuffer2D& buffer, const LightingCollider2D& id) {
  const engine::Vector3 light = buffer.lightSource->transform()->position();
  const engine::Vector3 position = id.transform()->position(), scale = id.transform()->lossyScale();
  LightingBufferBase::offset = {-static_cast<double>(light.x), -static_cast<double>(light.y)};
  // An object at (5, 1) and a light at (3, 2) give p = (2, -1), while the offset is (-3, -2).
  LightingBufferBase::p = {position.x - light.x, position.y - light.y};
  LightingBufferBase::scale = {scale.x, scale.y};
}

float Rotation(const LightingCollider2D& id) { return id.transform()->eulerAngles().z; }

}  // namespace

void LightingBufferSprite::WithAtlas::Mask(LightingBuffer2D& buffer, LightingCollider2D& id, float z) {
  if (!CanMask(buffer, id)) return;
  LightingColliderShape& shape = id.shape;
  // A copy on a page that was replaced counts as missing.
  if (!shape.atlasSprite || !SpriteAtlasManager::IsOnCurrentPage(shape.atlasSprite.get())) {
    std::shared_ptr<engine::Sprite> atlasSprite =
        SpriteAtlasManager::RequestSprite(shape.originalSprite.get(), SpriteAtlasRequest::Type::WhiteMask);
    if (!atlasSprite) {
      buffer.partiallyBatchedList_Collider.push_back({&id});
      return;
    }
    // Kept on the shape, so later calls need no new request while the copy's page stays current.
    shape.SetAtlasSprite(std::move(atlasSprite));
  }
  const LightingSource2D& light = *buffer.lightSource;
  // The drawing is handed the light's first layer, so nothing is drawn without one; a copy fetched
  // above is kept all the same.
  if (light.layerSetting.empty() || !light.layerSetting[0]) return;
  PlaceMask(buffer, id);
  VirtualSpriteRenderer& renderer = LightingBufferBase::spriteRenderer;
  // The atlas copy takes the sprite's place in the shared record, while the flips still come from
  // the object's own renderer.
  renderer.sprite = shape.atlasSprite;
  renderer.flipX = id.spriteRenderer->flipX;
  renderer.flipY = id.spriteRenderer->flipY;
  LightingGraphics::WithAtlas::DrawSprite(renderer, *light.layerSetting[0], id.maskMode, LightingBufferBase::p,
                                          LightingBufferBase::scale, Rotation(id), z);
  ++LightingDebug::maskGenerations;
}

void LightingBufferSprite::WithoutAtlas::Mask(LightingBuffer2D& buffer, LightingCollider2D& id,
                                              engine::Material& material, float z) {
  if (!CanMask(buffer, id)) return;
  PlaceMask(buffer, id);
  material.mainTexture = id.shape.originalSprite->texture();
  LightingGraphics::WithoutAtlas::DrawSprite(material, *id.spriteRenderer, LightingBufferBase::p,
                                             LightingBufferBase::scale, Rotation(id), z);
  // The texture is lent to the caller's material for this one draw, so the material does not go on
  // pointing at it.
  material.mainTexture = nullptr;
  ++LightingDebug::maskGenerations;
}
