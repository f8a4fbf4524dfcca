#pragma once
#include "engine/core/object.h"
#include "lighting/geometry/vector2d.h"
#include "lighting/geometry/virtual_sprite_renderer.h"

class LightingCollider2D;
class LightingTilemapCollider2D;

// A collider whose atlas mask could not be drawn in the batch; drawn on its own afterwards.
struct PartiallyBatchedCollider {
  engine::Ref<LightingCollider2D> collider;
};

// The same for one tile of a tile map.
struct PartiallyBatchedTilemap {
  VirtualSpriteRenderer virtualSpriteRenderer;
  Vector2D polyOffset;  // relative to the light
  Vector2D tileSize;
  engine::Ref<LightingTilemapCollider2D> tilemap;
};
