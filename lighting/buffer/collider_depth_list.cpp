/*
 * Collects colliders and tiles with a distance each in a fixed array, then orders the filled part
 * by that distance. Entries are appended at count, and Sort must follow the last Add.
 */
#include "lighting/buffer/collider_depth_list.h"

#include <algorithm>
#include <cmath>

#include "engine/core/debug.h"

int ColliderDepth::Compare(const ColliderDepth& a, const ColliderDepth& b) {
  const bool aNaN = std::isnan(a.distance), bNaN = std::isnan(b.distance);
  // Without this, NaN would compare equal to every number and break the strict weak ordering
  // std::sort requires.
  if (aNaN || bNaN) return aNaN == bNaN ? 0 : (aNaN ? 1 : -1);
  if (a.distance > b.distance) return 1;
  if (a.distance < b.distance) return -1;
  return 0;
}

void ColliderDepthList::Add(LightingCollider2D* collider2D, float dist) {
  // The last accepted entry arrives at count 1022; at 1023 the sum reaches 1024 and the call is
  // refused.
  if (count + 1 >= capacity) {
    engine::Debug::LogError("Collider Depth Overhead!");
    return;
  }
  ColliderDepth& depth = list[count++];
  // Slots are reused without clearing, so the tile fields may hold old values: read type first.
  depth.type = ColliderDepth::Type::Collider;
  depth.collider = collider2D;
  depth.distance = dist;
}

void ColliderDepthList::Add(LightingTilemapCollider2D* tilemap, LightingTile* tile2D, float dist,
                            const Vector2D& polyOffset) {
  if (count + 1 >= capacity) {
    engine::Debug::LogError("Tile Depth Overhead!");
    return;
  }
  ColliderDepth& depth = list[count++];
  depth.type = ColliderDepth::Type::Tile;
  depth.tile = tile2D;
  depth.tilemap = tilemap;
  depth.distance = dist;
  depth.polyOffset.Set(polyOffset);
}

void ColliderDepthList::Sort() {
  // std::sort on the array itself: introsort in place, no buffer.
  std::sort(list.begin(), list.begin() + count,
            [](const ColliderDepth& a, const ColliderDepth& b) { return ColliderDepth::Compare(a, b) < 0; });
}
