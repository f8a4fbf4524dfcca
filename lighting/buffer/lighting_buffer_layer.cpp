/*
 * Keeps the state of the layer being drawn and supplies the steps that a drawing order is built
 * from: batches, layer tests, material choice, shadow release and dispatch by shape. Prepare must
 * succeed first, because the other steps read the static fields it sets, such as layerID,
 * source2D, z and atlasMaterial. Those fields are shared, so only one layer can be under way at a
 * time. The last two methods empty the buffer's lists of leftover sprites and belong after the
 * atlas batch.
 */
#include "lighting/buffer/lighting_buffer_layer.h"

#include <cmath>

#include "engine/core/transform.h"
#include "engine/render/gl.h"
#include "engine/render/material.h"
#include "lighting/atlas/sprite_atlas_manager.h"
#include "lighting/buffer/lighting_buffer_2d.h"
#include "lighting/buffer/lighting_buffer_routines.h"
#include "lighting/collider/lighting_buffer_collider.h"
#include "lighting/collider/lighting_buffer_sprite.h"
#include "lighting/collider/lighting_collider_2d.h"
#include "lighting/graphics/lighting_graphics.h"
#include "lighting/manager/lighting_manager_2d.h"
#include "lighting/settings/lighting2d.h"
#include "lighting/shadow/lighting_buffer_shadow.h"
#include "lighting/source/lighting_source_2d.h"

bool LightingBufferLayer::Prepare(LightingBuffer2D& buffer, const LayerSetting& layer) {
  layerID = layer.GetLayerID();
  source2D = buffer.lightSource.get();
  // Leaving here keeps the fields below as the previous layer set them. A negative ID is refused,
  // so the layer tests never match on one.
  if (layerID < 0 || !source2D) return false;
  const float lightSize = source2D->lightSize;
  // Despite the name this is a length, not a square: a lightSize of 10 gives sqrt(200), about
  // 14.14, the distance from the centre of a square with half-side 10 to its corner.
  lightSizeSquared = std::sqrt(lightSize * lightSize * 2);
  z = buffer.transform()->position().z;
  manager = LightingManager2D::Get();
  maskEffect = layer.effect == LightingLayerEffect::InvisibleBellow;
  // The two flags exclude one type each, so a type that is neither ShadowOnly nor MaskOnly draws
  // both.
  drawMask = layer.type != LightingLayerType::ShadowOnly;
  drawShadows = layer.type != LightingLayerType::MaskOnly;
  materialWhite = manager->materials.GetWhiteSprite();
  materialBlack = manager->materials.GetBlackSprite();
  atlasMaterial = manager->materials.GetAtlasMaterial();
  return atlasMaterial != nullptr;  // without it no batch can be drawn (its getter says why)
}

bool LightingBufferLayer::UseAtlas() {
  return Lighting2D::atlasSettings.lightingSpriteAtlas && SpriteAtlasManager::atlasPage != nullptr;
}

void LightingBufferLayer::BeginBatch() {
  // Dereferenced unchecked, relying on Prepare having returned true.
  atlasMaterial->SetPass(0);
  engine::GL::Begin(engine::GL::TRIANGLES);
}

void LightingBufferLayer::EndBatch() { engine::GL::End(); }

bool LightingBufferLayer::OnCollisionLayer(const LightingCollider2D& id) {
  return static_cast<int>(id.lightingCollisionLayer) == layerID;
}

bool LightingBufferLayer::OnMaskLayer(const LightingCollider2D& id) {
  return static_cast<int>(id.lightingMaskLayer) == layerID;
}

engine::Material* LightingBufferLayer::MaskMaterial(const LightingCollider2D& id) {
  if (id.maskMode == LightingMaskMode::Invisible) return materialBlack;
  // The comparison is strict: with the light at y 5, a collider at 3 turns black and one at
  // exactly 5 stays white.
  if (maskEffect && id.transform()->position().y < source2D->transform()->position().y) return materialBlack;
  return materialWhite;
}

void LightingBufferLayer::ReleaseShadows(LightingBuffer2D& buffer) {
  // Read before the releases, which end the holding and with it the answer.
  const bool held = LightingBufferShadow::ShadowsHeld();
  LightingBufferShadow::ReleaseFills();
  if (held) buffer.DrawLightSprite(LightingBufferPlan::Sprite::AfterFills);
  // Wedges come last because they only darken, while the opaque fills and the sprite would cover
  // them.
  LightingBufferShadow::ReleaseWedges(*atlasMaterial);
}

void LightingBufferLayer::ReleaseShadowsInBatch(LightingBuffer2D& buffer) {
  if (!LightingBufferShadow::ShadowsHeld()) {
    LightingBufferShadow::StopHolding();  // nothing cast: later shadows, of any light, are not held
    return;
  }
  // The batch is reopened afterwards because the caller goes on adding masks to it and later
  // closes it itself.
  EndBatch();
  ReleaseShadows(buffer);
  BeginBatch();
}

void LightingBufferLayer::ColliderShadow(LightingBuffer2D& buffer, LightingCollider2D& id) {
  switch (id.shape.colliderType) {
    case ColliderType::Collider:
    case ColliderType::SpriteCustomPhysicsShape:
      LightingBufferCollider::Shadow(buffer, id, lightSizeSquared, z);
      break;
    case ColliderType::Mesh:
      CallRoutine(LightingBufferRoutines::meshShadow, buffer, id, lightSizeSquared, z);
      break;
    case ColliderType::SkinnedMesh:
      CallRoutine(LightingBufferRoutines::skinnedMeshShadow, buffer, id, lightSizeSquared, z);
      break;
    case ColliderType::None:
      break;
  }
}

void LightingBufferLayer::AtlasMask(LightingBuffer2D& buffer, LightingCollider2D& id, const LayerSetting& layer) {
  if (id.shape.maskType == MaskType::Sprite) {
    LightingBufferSprite::WithAtlas::Mask(buffer, id, z);
  } else if (id.shape.maskType == MaskType::Collider) {
    LightingBufferCollider::Mask(buffer, id, layer, z);
  }
}

void LightingBufferLayer::DrawPartiallyBatchedColliders(LightingBuffer2D& buffer) {
  for (const PartiallyBatchedCollider& batched : buffer.partiallyBatchedList_Collider) {
    LightingCollider2D* id = batched.collider.get();
    // The reference may have gone empty since the entry was queued, and the mask type is tested
    // again before drawing as a sprite.
    if (!id || id->shape.maskType != MaskType::Sprite) continue;
    material = MaskMaterial(*id);
    if (material) LightingBufferSprite::WithoutAtlas::Mask(buffer, *id, *material, z);
  }
  // Emptied even when entries were skipped, so that no later layer draws them with its own
  // material and depth.
  buffer.partiallyBatchedList_Collider.clear();
}

void LightingBufferLayer::DrawPartiallyBatchedTiles(LightingBuffer2D& buffer) {
  for (const PartiallyBatchedTilemap& batched : buffer.partiallyBatchedList_Tilemap) {
    // The offset is relative to the light, so a negative y means below it: with the effect on,
    // -0.5 gives black and 0 gives white. No invisible mode is consulted for tiles.
    material = maskEffect && batched.polyOffset.y < 0 ? materialBlack : materialWhite;
    if (!material) continue;
    LightingGraphics::WithoutAtlas::DrawSprite(*material, batched.virtualSpriteRenderer, batched.polyOffset.ToVector2(),
                                               batched.tileSize.ToVector2(), 0, z);
  }
  buffer.partiallyBatchedList_Tilemap.clear();
}
