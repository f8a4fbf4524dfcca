#pragma once
#include <memory>

#include "engine/core/vector.h"
#include "lighting/geometry/vector2d.h"

namespace engine {
class Material;
class Sprite;
}  // namespace engine
class LightingBuffer2D;
class LightingTile;
class LightingTilemapCollider2D;
struct LayerSetting;
struct PartiallyBatchedTilemap;

// The passes of one tile of a rectangle map whose light-relative position the caller knows:
// the sorted drawing order draws its tile entries one by one with these.
struct LightingBufferTile {
  // The tile's atlas copy, asked for when it is missing or on a replaced page. None while the
  // atlas has not made it: the tile is then queued on the buffer's partiallyBatchedList_Tilemap
  // at offset (relative to the light), drawn at size, for tilemap (which may be none).
  static const engine::Sprite* AtlasSprite(LightingBuffer2D& buffer, LightingTile& tile, engine::Vector2 offset,
                                           engine::Vector2 size, LightingTilemapCollider2D* tilemap);
  // Puts the sprite, unflipped, into the shared drawing record.
  static void SetSprite(const std::shared_ptr<engine::Sprite>& sprite);

  // The tile's shadow polygons with their own edge lists, scaled by the map's world scale.
  static void Shadow(LightingBuffer2D& buffer, LightingTile& tile, const Vector2D& polyOffset,
                     LightingTilemapCollider2D& tilemap, float lightSizeSquared, float z);

  struct WithAtlas {
    // The tile's atlas copy into the open batch, turned with the map; without a copy yet the
    // tile is queued on the buffer with its offset and map.
    static void MaskSprite(LightingBuffer2D& buffer, LightingTile& tile, const LayerSetting& layerSetting,
                           LightingTilemapCollider2D& id, const Vector2D& offset, float z);
  };
  struct WithoutAtlas {
    // The tile's sprite, drawn on its own: materialB for an invisible mask or, with maskEffect,
    // below the light; materialA otherwise. lightSizeSquared is not used.
    static void MaskSprite(LightingBuffer2D& buffer, LightingTile& tile, bool maskEffect, engine::Material* materialA,
                           engine::Material* materialB, const Vector2D& polyOffset,
                           LightingTilemapCollider2D& tilemap, float lightSizeSquared, float z);
    // A queued record, drawn so at its own offset and for its own map (none: nothing).
    static void MaskSpriteBatched(LightingBuffer2D& buffer, LightingTile& tile, bool maskEffect,
                                  engine::Material* materialA, engine::Material* materialB,
                                  const PartiallyBatchedTilemap& batched, float lightSizeSquared, float z);
  };
};
