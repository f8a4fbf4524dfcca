#pragma once
#include "lighting/buffer/collider_depth_list.h"
#include "lighting/buffer/lighting_buffer_layer.h"

struct PartiallyBatchedTilemap;

// The sorted order of one layer: shadows and masks object by object, farthest (DistanceToLight)
// or highest (YAxis) first, so nearer objects' masks cover farther objects' shadows.
class LightingBufferSorted : public LightingBufferLayer {
 public:
  static inline ColliderDepthList list;
  static inline ColliderDepth* depth = nullptr;  // the current entry
  static inline LightingCollider2D* collider = nullptr;
  static inline LightingTilemapCollider2D* tilemap = nullptr;

  static void Draw(LightingBuffer2D& buffer, const LayerSetting& layer);
  // Fills and sorts list for this layer.
  static void SortObjects(LightingBuffer2D& buffer, const LayerSetting& layer);
  // Adds the tiles of a rectangle tile map within the light's reach.
  static void SortTilemap(LightingBuffer2D& buffer, LightingTilemapCollider2D& id, const LayerSetting& layer);

  class WithAtlas {
   public:
    static void Draw(LightingBuffer2D& buffer, const LayerSetting& layer);
  };

  class WithoutAtlas {
   public:
    static void Draw(LightingBuffer2D& buffer, const LayerSetting& layer);
  };
};
