#pragma once
#include "lighting/source/layer_setting.h"

namespace engine {
class Material;
}  // namespace engine

class LightingBuffer2D;
class LightingCollider2D;
class LightingManager2D;
class LightingSource2D;

// The state of one layer draw, shared by the default and the sorted order; set at the start
// of every layer draw.
class LightingBufferLayer {
 public:
  static inline LightingManager2D* manager = nullptr;
  static inline bool drawShadows = false;  // type is not MaskOnly
  static inline bool drawMask = false;     // type is not ShadowOnly
  static inline int layerID = -1;
  static inline LightingSource2D* source2D = nullptr;
  static inline float lightSizeSquared = 0;  // lightSize * sqrt 2: where shadows are cut off
  static inline float z = 0;                 // the buffer's depth
  static inline bool maskEffect = false;     // InvisibleBellow
  static inline engine::Material* materialWhite = nullptr;
  static inline engine::Material* materialBlack = nullptr;
  static inline engine::Material* material = nullptr;  // the mask material of the current object

  // Sets the state for this buffer and layer; false when the layer draws nothing.
  static bool Prepare(LightingBuffer2D& buffer, const LayerSetting& layer);
  // Whether the layer is drawn with the atlas variant: the atlas is on and has a page.
  static bool UseAtlas();
  // The mask material of a collider: black for an invisible mask, or below the light (lower
  // y) with the InvisibleBellow effect; else white.
  static engine::Material* MaskMaterial(const LightingCollider2D& id);

 protected:
  static inline engine::Material* atlasMaterial = nullptr;

  // Every batch of the drawing order: triangles with pass 0 of the atlas material.
  static void BeginBatch();
  static void EndBatch();
  static bool OnCollisionLayer(const LightingCollider2D& id);
  static bool OnMaskLayer(const LightingCollider2D& id);

  // Outside a batch: draws what the layer's shadows held, the light sprite between their fills
  // and their wedges when it waits for them, and stops holding, held or not.
  static void ReleaseShadows(LightingBuffer2D& buffer);
  // The same inside the open batch: it is broken only when something was held.
  static void ReleaseShadowsInBatch(LightingBuffer2D& buffer);
  // The shadow of a collider by its collider type (the default order).
  static void ColliderShadow(LightingBuffer2D& buffer, LightingCollider2D& id);
  // A collider's mask inside the atlas batch: its sprite from the atlas, or its shape.
  static void AtlasMask(LightingBuffer2D& buffer, LightingCollider2D& id, const LayerSetting& layer);
  // Sprite masks the atlas could not serve yet, each drawn on its own; empties the list.
  static void DrawPartiallyBatchedColliders(LightingBuffer2D& buffer);
  // Tile sprites the atlas could not serve yet, each drawn on its own; empties the list.
  static void DrawPartiallyBatchedTiles(LightingBuffer2D& buffer);
};
