#pragma once
#include <array>

#include "lighting/geometry/vector2d.h"

class LightingCollider2D;
class LightingTile;
class LightingTilemapCollider2D;

// One entry of the sorted drawing order: a collider, or one tile of a tile map.
class ColliderDepth {
 public:
  enum class Type { Collider = 0, Tile = 1 };

  LightingCollider2D* collider = nullptr;  // Collider entries
  Vector2D polyOffset;                     // Tile entries: the tile's offset relative to the light
  Type type = Type::Collider;
  float distance = 0;                            // the sort key
  LightingTile* tile = nullptr;                  // Tile entries
  LightingTilemapCollider2D* tilemap = nullptr;  // Tile entries

  // 1 when a's key is greater, -1 when smaller, 0 when equal; a NaN key counts as greater
  // than any number, so NaN keys sort last.
  static int Compare(const ColliderDepth& a, const ColliderDepth& b);
};

// The sort entries of one sorted layer: a fixed array of entries reused from layer to layer,
// of which at most capacity - 1 are used.
class ColliderDepthList {
 public:
  static constexpr int capacity = 1024;

  std::array<ColliderDepth, capacity> list;
  int count = 0;

  // Refused with the error "Collider Depth Overhead!" once count + 1 would reach capacity.
  void Add(LightingCollider2D* collider2D, float dist);
  // Refused with the error "Tile Depth Overhead!" likewise.
  void Add(LightingTilemapCollider2D* tilemap, LightingTile* tile2D, float dist, const Vector2D& polyOffset);
  void Reset() { count = 0; }
  // Ascending by key, in place, allocating nothing; equal keys keep no particular order.
  void Sort();
};
