/*
 * Draws one layer of a light buffer with its shadows laid before its masks, so masks land on top
 * of shadows. Draw first has Prepare fill the static layer state, which the loops below read, then
 * picks the atlas or the plain variant. The plain variant uses one batch for shadows, another for
 * shape masks, then separate draws for sprite and mesh masks. The atlas variant works in a single
 * batch, broken only to release held shadows, and finishes with the tiles and sprites left on the
 * buffer's partially batched lists.
 */
#include "lighting/buffer/lighting_buffer_default.h"

#include "engine/render/gl.h"
#include "engine/render/material.h"
#include "lighting/buffer/lighting_buffer_2d.h"
#include "lighting/buffer/lighting_buffer_routines.h"
#include "lighting/collider/lighting_buffer_collider.h"
#include "lighting/collider/lighting_buffer_sprite.h"
#include "lighting/collider/lighting_collider_2d.h"
#include "lighting/collider/shadow_occlusion.h"
#include "lighting/graphics/lighting_graphics.h"
#include "lighting/shadow/lighting_buffer_shadow.h"

using Tilemaps = LightingBufferRoutines::Tilemaps;

void LightingBufferDefault::Draw(LightingBuffer2D& buffer, const LayerSetting& layer) {
  // After a false result part of the shared state may still belong to an earlier layer, so nothing
  // may be drawn from it.
  if (!Prepare(buffer, layer)) return;
  if (UseAtlas()) {
    WithAtlas::Draw(buffer, layer);
  } else {
    WithoutAtlas::Draw(buffer, layer);
  }
}

void LightingBufferDefault::WithoutAtlas::Draw(LightingBuffer2D& buffer, const LayerSetting& layer) {
  if (drawShadows) Shadows(buffer, layer);
  if (drawMask) Mask(buffer, layer);
}

void LightingBufferDefault::WithoutAtlas::Shadows(LightingBuffer2D& buffer, const LayerSetting&) {
  BeginBatch();
  // Holding starts before the first caster. It lasts until the release at the end, which has to
  // run even if no caster was in reach.
  LightingBufferShadow::HoldShadows();
  // Every shadow of the layer comes before its masks: hidden casters can be left out.
  ShadowOcclusion::Begin(buffer, layerID);
  for (LightingCollider2D* id : LightingCollider2D::Near(buffer)) {
    if (OnCollisionLayer(*id)) ColliderShadow(buffer, *id);
  }
  ShadowOcclusion::End();
  for (LightingTilemapCollider2D* id : Tilemaps::GetList()) {
    // This slot is called without a null check, unlike the routines below. Whoever fills the
    // tile-map registry must therefore fill collisionLayer and maskLayer too.
    if (Tilemaps::collisionLayer(*id) != layerID) continue;
    CallRoutine(Tilemaps::steShadow, buffer, *id, lightSizeSquared, z);
    CallRoutine(Tilemaps::isometricShadow, buffer, *id, lightSizeSquared, z);
    CallRoutine(Tilemaps::rectangleShadow, buffer, *id, lightSizeSquared, z);
    CallRoutine(Tilemaps::componentShadow, buffer, *id, lightSizeSquared, z);
  }
  // The batch must be closed first, because the release draws the fills, the light sprite and the
  // wedges outside it.
  EndBatch();
  ReleaseShadows(buffer);
}

void LightingBufferDefault::WithoutAtlas::Mask(LightingBuffer2D& buffer, const LayerSetting& layer) {
  const auto& colliders = LightingCollider2D::Near(buffer);
  const auto& tilemaps = Tilemaps::GetList();

  // Shape masks in one batch.
  BeginBatch();
  engine::GL::Color(engine::Color{1, 1, 1, 1});
  for (LightingCollider2D* id : colliders) {
    if (OnMaskLayer(*id) && id->shape.maskType == MaskType::Collider)
      LightingBufferCollider::Mask(buffer, *id, layer, z);
  }
  // White is set again so that tile maps start from it whatever colour the collider masks left.
  engine::GL::Color(engine::Color{1, 1, 1, 1});
  for (LightingTilemapCollider2D* id : tilemaps) {
    if (Tilemaps::maskLayer(*id) != layerID) continue;
    CallRoutine(Tilemaps::steMaskShape, buffer, *id, z);
    CallRoutine(Tilemaps::rectangleMaskShape, buffer, *id, z);
    CallRoutine(Tilemaps::isometricMaskShape, buffer, *id, z);
  }
  EndBatch();

  // Sprite and mesh masks, each drawn on its own.
  for (LightingCollider2D* id : colliders) {
    if (!OnMaskLayer(*id)) continue;
    // Chosen anew for each collider, since the shared field still holds the previous one's
    // material. The sprite case needs it non-null to dereference it, while the mesh slots receive
    // the pointer as it is.
    material = MaskMaterial(*id);
    switch (id->shape.maskType) {
      case MaskType::Sprite:
        if (material) LightingBufferSprite::WithoutAtlas::Mask(buffer, *id, *material, z);
        break;
      case MaskType::Mesh:
        CallRoutine(LightingBufferRoutines::meshMask, buffer, *id, material, layer, z);
        break;
      case MaskType::SkinnedMesh:
        CallRoutine(LightingBufferRoutines::skinnedMeshMask, buffer, *id, material, layer, z);
        break;
      default:
        break;
    }
  }
  for (LightingTilemapCollider2D* id : tilemaps) {
    if (Tilemaps::maskLayer(*id) != layerID) continue;
    // Both materials are handed over, so the choice between white and black is left to the
    // routine.
    CallRoutine(Tilemaps::rectangleMaskSprite, buffer, *id, materialWhite, materialBlack, z);
    CallRoutine(Tilemaps::isometricMaskSprite, buffer, *id, materialWhite, materialBlack, z);
    CallRoutine(Tilemaps::steMaskSprite, buffer, *id, materialWhite, materialBlack, z);
  }
}

void LightingBufferDefault::WithAtlas::Draw(LightingBuffer2D& buffer, const LayerSetting& layer) {
  const auto& colliders = LightingCollider2D::Near(buffer);
  const auto& tilemaps = Tilemaps::GetList();
  BeginBatch();
  if (drawShadows) {
    // Only reached when the layer draws shadows, so a MaskOnly layer neither starts holding nor
    // needs a release.
    LightingBufferShadow::HoldShadows();
    ShadowOcclusion::Begin(buffer, layerID);  // as in the plain variant
    for (LightingCollider2D* id : colliders) {
      if (OnCollisionLayer(*id)) ColliderShadow(buffer, *id);
    }
    ShadowOcclusion::End();
    // The isometric maps cast no shadow in this variant.
    for (LightingTilemapCollider2D* id : tilemaps) {
      if (Tilemaps::collisionLayer(*id) != layerID) continue;
      CallRoutine(Tilemaps::steShadow, buffer, *id, lightSizeSquared, z);
      CallRoutine(Tilemaps::rectangleShadow, buffer, *id, lightSizeSquared, z);
      CallRoutine(Tilemaps::componentShadow, buffer, *id, lightSizeSquared, z);
    }
    // Held shadows go before the masks, which are drawn over them.
    ReleaseShadowsInBatch(buffer);
  }
  if (drawMask) {
    for (LightingCollider2D* id : colliders) {
      if (OnMaskLayer(*id)) AtlasMask(buffer, *id, layer);
    }
    for (LightingTilemapCollider2D* id : tilemaps) {
      if (Tilemaps::maskLayer(*id) != layerID) continue;
      CallRoutine(Tilemaps::rectangleMaskShape, buffer, *id, z);
      CallRoutine(Tilemaps::rectangleMaskSpriteAtlas, buffer, *id, z);
    }
  }
  // The leftovers below are drawn with materials of their own, so the shared batch has to end
  // before them. They land over the atlas masks of this layer.
  EndBatch();
  DrawPartiallyBatchedColliders(buffer);
  DrawPartiallyBatchedTiles(buffer);
}
