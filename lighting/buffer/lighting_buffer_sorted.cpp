/*
 * Draws one layer object by object, so that each object's shadow and mask go over everything
 * farther away. Draw prepares the layer state, gathers colliders and tiles into one sorted list,
 * and lets the atlas or the plain variant walk it. The current entry and its collider or tile map
 * are kept in static fields during the walk. Both variants close the batch whenever something must
 * be drawn with another material, and do so at that object's turn to keep the order.
 */
#include "lighting/buffer/lighting_buffer_sorted.h"

#include <cmath>

#include "engine/core/transform.h"
#include "engine/render/gl.h"
#include "engine/render/material.h"
#include "lighting/buffer/lighting_buffer_2d.h"
#include "lighting/buffer/lighting_buffer_routines.h"
#include "lighting/collider/lighting_buffer_collider.h"
#include "lighting/collider/lighting_buffer_sprite.h"
#include "lighting/collider/lighting_collider_2d.h"
#include "lighting/source/lighting_source_2d.h"

using Tilemaps = LightingBufferRoutines::Tilemaps;

namespace {

// Colliders of the other collider types cast no shadow in the sorted order.
bool CastsSortedShadow(const LightingCollider2D& id) {
  return id.shape.colliderType == ColliderType::None || id.shape.colliderType == ColliderType::Collider;
}

}  // namespace

void LightingBufferSorted::Draw(LightingBuffer2D& buffer, const LayerSetting& layer) {
  if (!Prepare(buffer, layer)) return;
  // Sorting reads layerID and source2D, so it can only follow a successful Prepare.
  SortObjects(buffer, layer);
  if (UseAtlas()) {
    WithAtlas::Draw(buffer, layer);
  } else {
    WithoutAtlas::Draw(buffer, layer);
  }
}

void LightingBufferSorted::SortObjects(LightingBuffer2D& buffer, const LayerSetting& layer) {
  list.Reset();
  const engine::Vector3 light = source2D->transform()->position();
  for (LightingCollider2D* id : LightingCollider2D::GetList()) {
    // One matching layer is enough for an entry; the drawing loops test the shadow and mask layers
    // again, separately.
    if (!OnCollisionLayer(*id) && !OnMaskLayer(*id)) continue;
    const engine::Vector3 position = id->transform()->position();
    if (layer.renderingOrder == LightingLayerOrder::YAxis) {
      // Heights are negated so that the highest comes first: y 4 becomes -4 and goes before y 1,
      // which becomes -1.
      list.Add(id, -position.y);
    } else {
      // Distances are negated likewise: colliders 3 and 8 away get -3 and -8, so the one at 8 is
      // drawn first. Depth plays no part in the distance.
      list.Add(id, -std::hypot(position.x - light.x, position.y - light.y));
    }
  }
  // Tile maps are handed over without a layer test here; the drawing loops check the layers of
  // each tile's map.
  for (LightingTilemapCollider2D* id : Tilemaps::GetList()) SortTilemap(buffer, *id, layer);
  list.Sort();
}

void LightingBufferSorted::SortTilemap(LightingBuffer2D& buffer, LightingTilemapCollider2D& id,
                                       const LayerSetting& layer) {
  CallRoutine(Tilemaps::sortTilemap, buffer, id, layer, list);
}

void LightingBufferSorted::WithoutAtlas::Draw(LightingBuffer2D& buffer, const LayerSetting& layer) {
  for (int i = 0; i < list.count; ++i) {
    depth = &list.list[i];
    if (depth->type == ColliderDepth::Type::Collider) {
      collider = depth->collider;
      if (OnCollisionLayer(*collider) && drawShadows && CastsSortedShadow(*collider)) {
        // The shadow gets a batch of its own because the sprite mask that may follow needs another
        // material.
        BeginBatch();
        LightingBufferCollider::Shadow(buffer, *collider, lightSizeSquared, z);
        EndBatch();
      }
      if (!OnMaskLayer(*collider) || !drawMask) continue;
      material = MaskMaterial(*collider);
      if (collider->shape.maskType == MaskType::Sprite && material) {
        LightingBufferSprite::WithoutAtlas::Mask(buffer, *collider, *material, z);
      }
      // The shape mask in a batch of its own with the white-sprite material.
      if (materialWhite) materialWhite->SetPass(0);
      // Opened directly, since BeginBatch would bind the atlas material again; EndBatch closes it
      // just the same.
      engine::GL::Begin(engine::GL::TRIANGLES);
      engine::GL::Color(engine::Color{1, 1, 1, 1});
      LightingBufferCollider::Mask(buffer, *collider, layer, z);
      EndBatch();
    } else {
      tilemap = depth->tilemap;
      BeginBatch();
      if (Tilemaps::collisionLayer(*tilemap) == layerID && drawShadows) {
        CallRoutine(Tilemaps::tileShadow, buffer, *depth->tile, depth->polyOffset, *tilemap, lightSizeSquared, z);
      }
      // Closed before the tile's mask, whose routine is given the white and black materials to
      // draw with.
      EndBatch();
      if (Tilemaps::maskLayer(*tilemap) == layerID && drawMask) {
        CallRoutine(Tilemaps::tileMaskSprite, buffer, *depth->tile, maskEffect, materialWhite, materialBlack,
                    depth->polyOffset, *tilemap, lightSizeSquared, z);
      }
    }
  }
}

void LightingBufferSorted::WithAtlas::Draw(LightingBuffer2D& buffer, const LayerSetting& layer) {
  // One batch runs across all entries and is interrupted only for sprites the atlas could not
  // serve.
  BeginBatch();
  for (int i = 0; i < list.count; ++i) {
    depth = &list.list[i];
    if (depth->type == ColliderDepth::Type::Collider) {
      collider = depth->collider;
      if (OnCollisionLayer(*collider) && drawShadows && CastsSortedShadow(*collider)) {
        LightingBufferCollider::Shadow(buffer, *collider, lightSizeSquared, z);
      }
      if (OnMaskLayer(*collider) && drawMask) AtlasMask(buffer, *collider, layer);
      // Leftovers are drawn at once and not after the loop as in the default order. Deferred, a
      // far sprite would cover the shadows and masks of nearer objects.
      if (!buffer.partiallyBatchedList_Collider.empty()) {
        EndBatch();
        DrawPartiallyBatchedColliders(buffer);
        BeginBatch();
      }
    } else {
      tilemap = depth->tilemap;
      if (Tilemaps::collisionLayer(*tilemap) == layerID && drawShadows) {
        CallRoutine(Tilemaps::tileShadow, buffer, *depth->tile, depth->polyOffset, *tilemap, lightSizeSquared, z);
      }
      if (Tilemaps::maskLayer(*tilemap) == layerID && drawMask) {
        CallRoutine(Tilemaps::tileMaskSpriteAtlas, buffer, *depth->tile, layer, *tilemap, depth->polyOffset, z);
      }
      if (!buffer.partiallyBatchedList_Tilemap.empty()) {
        EndBatch();
        // The list is emptied after each tile entry, so the records found here belong to the
        // current tile, and that tile can be passed with each of them.
        for (const PartiallyBatchedTilemap& batched : buffer.partiallyBatchedList_Tilemap) {
          CallRoutine(Tilemaps::tileMaskSpriteBatched, buffer, *depth->tile, maskEffect, materialWhite, materialBlack,
                      batched, lightSizeSquared, z);
        }
        buffer.partiallyBatchedList_Tilemap.clear();
        BeginBatch();
      }
    }
  }
  EndBatch();
}
