/*
 * Draws one tile at a time: its shadow, or its sprite as a mask, from the atlas or from its own
 * texture. The atlas path first gets a copy through AtlasSprite; when there is none, the tile is
 * queued on the buffer and nothing is drawn. MaskSpriteBatched turns such a record into an
 * ordinary draw without the atlas, using the offset and map it holds. The passes work through the
 * static fields of LightingBufferBase, so scale and drawing record have to be set for the tile
 * before its draw.
 */
#include "lighting/tilemap/lighting_buffer_tile.h"

#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "lighting/atlas/sprite_atlas_manager.h"
#include "lighting/buffer/lighting_buffer_2d.h"
#include "lighting/buffer/lighting_buffer_base.h"
#include "lighting/debug/lighting_debug.h"
#include "lighting/graphics/lighting_graphics.h"
#include "lighting/shadow/lighting_buffer_shadow.h"
#include "lighting/tilemap/lighting_buffer_tilemap_rectangle.h"
#include "lighting/tilemap/lighting_tilemap_collider_2d.h"

namespace {

using Base = LightingBufferBase;
using Map = LightingTilemapCollider2D;

}  // namespace

void LightingBufferTile::SetSprite(const std::shared_ptr<engine::Sprite>& sprite) {
  Base::spriteRenderer.sprite = sprite;
  Base::spriteRenderer.flipX = false;
  Base::spriteRenderer.flipY = false;
}

const engine::Sprite* LightingBufferTile::AtlasSprite(LightingBuffer2D& buffer, LightingTile& tile,
                                                      engine::Vector2 offset, engine::Vector2 size,
                                                      LightingTilemapCollider2D* tilemap) {
  // A copy on a page that was replaced counts as missing.
  if (tile.atlasSprite && SpriteAtlasManager::IsOnCurrentPage(tile.atlasSprite.get())) return tile.atlasSprite.get();
  Base::reqSprite = SpriteAtlasManager::RequestSprite(tile.originalSprite.get(), SpriteAtlasRequest::Type::WhiteMask);
  if (!Base::reqSprite) {
    // A new record is added on each call that gets no copy; the list is not searched for one
    // already there.
    PartiallyBatchedTilemap& batched = buffer.partiallyBatchedList_Tilemap.emplace_back();
    batched.virtualSpriteRenderer.sprite = tile.originalSprite;
    batched.polyOffset = Vector2D(offset);
    batched.tileSize = Vector2D(size);
    batched.tilemap = tilemap;
    Base::batched = &batched;
    return nullptr;
  }
  // Kept on the tile in place of a stale copy, so later calls return early while its page is
  // current.
  tile.atlasSprite = std::move(Base::reqSprite);
  return tile.atlasSprite.get();
}

void LightingBufferTile::Shadow(LightingBuffer2D& buffer, LightingTile& tile, const Vector2D& polyOffset,
                                LightingTilemapCollider2D& tilemap, float lightSizeSquared, float z) {
  // Polygons and edge lists both from the tile, so that they always belong together.
  const Pair2DListList& pairs = tile.GetPairs(tilemap);
  const Polygon2DPtrList* polygons = tile.GetPolygons(tilemap);
  // Both are needed: a tile with polygons but no edge lists casts nothing.
  if (pairs.empty() || !polygons) return;
  Base::polygons = polygons;
  Base::polygonPairs = &pairs;
  Base::scale = LightingBufferTilemapRectangle::WorldScale(tilemap);
  LightingBufferShadow::Draw(buffer, *polygons, pairs, lightSizeSquared, z, polyOffset, Base::scale);
}

void LightingBufferTile::WithAtlas::MaskSprite(LightingBuffer2D& buffer, LightingTile& tile,
                                               const LayerSetting& layerSetting, LightingTilemapCollider2D& id,
                                               const Vector2D& offset, float z) {
  if (id.maskType != Map::MaskType::Sprite || !tile.originalSprite) return;
  // Set before AtlasSprite, which stores it as the tile size of a queued record.
  Base::scale = LightingBufferTilemapRectangle::WorldScale(id);
  if (!AtlasSprite(buffer, tile, offset.ToVector2(), Base::scale, &id)) return;
  SetSprite(tile.atlasSprite);
  const float angle = id.transform()->eulerAngles().z;
  LightingGraphics::WithAtlas::DrawSprite(Base::spriteRenderer, layerSetting, id.maskMode, offset.ToVector2(),
                                          Base::scale, angle, z);
  // Reached only for tiles drawn from the atlas; queued ones are not counted here.
  ++LightingDebug::maskGenerations;
}

void LightingBufferTile::WithoutAtlas::MaskSprite(LightingBuffer2D&, LightingTile& tile, bool maskEffect,
                                                  engine::Material* materialA, engine::Material* materialB,
                                                  const Vector2D& polyOffset, LightingTilemapCollider2D& tilemap, float,
                                                  float z) {
  // Only maps masked by their sprites, as in the other orders.
  if (tilemap.maskType != Map::MaskType::Sprite || !tile.originalSprite) return;
  SetSprite(tile.originalSprite);
  Base::scale = LightingBufferTilemapRectangle::WorldScale(tilemap);
  // With maskEffect, a tile at y = -0.5 relative to the light takes materialB, while one at
  // exactly 0 takes materialA unless the mask is invisible.
  const bool hidden = tilemap.maskMode == LightingMaskMode::Invisible || (maskEffect && polyOffset.y < 0);
  engine::Material* material = hidden ? materialB : materialA;
  // Checked before the texture is set, so a missing material simply skips the tile.
  if (!material) return;
  material->mainTexture = tile.originalSprite->texture();
  LightingGraphics::WithoutAtlas::DrawSprite(*material, Base::spriteRenderer, polyOffset.ToVector2(), Base::scale, 0,
                                             z);
  material->mainTexture = nullptr;
  ++LightingDebug::maskGenerations;
}

void LightingBufferTile::WithoutAtlas::MaskSpriteBatched(LightingBuffer2D& buffer, LightingTile& tile, bool maskEffect,
                                                         engine::Material* materialA, engine::Material* materialB,
                                                         const PartiallyBatchedTilemap& batched, float lightSizeSquared,
                                                         float z) {
  // None when the tile was queued without a map, as AtlasSprite allows.
  LightingTilemapCollider2D* tilemap = batched.tilemap.get();
  if (!tilemap) return;
  // The record's tileSize is not passed on: MaskSprite takes the scale from the map again. It also
  // repeats the mask type check, so a map switched away from Sprite since queueing draws nothing.
  MaskSprite(buffer, tile, maskEffect, materialA, materialB, batched.polyOffset, *tilemap, lightSizeSquared, z);
}
