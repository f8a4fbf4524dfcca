#pragma once
#include <vector>

#include "lighting/geometry/vector2d.h"
#include "lighting/source/layer_setting.h"

namespace engine {
class Material;
}  // namespace engine

class LightingBuffer2D;
class LightingCollider2D;
class LightingTile;
class LightingTilemapCollider2D;
class ColliderDepthList;
struct PartiallyBatchedTilemap;

// The passes of caster kinds that come with components of their own: colliders whose shape is
// a mesh or a skinned mesh, and tile maps. The drawing order calls them through these slots;
// an empty slot draws nothing, and the tile-map registry is empty while tile maps are not lit.
// A kind joins the drawing order by filling its slots, without changing the walk.
class LightingBufferRoutines {
 public:
  using ColliderShadow = void (*)(LightingBuffer2D& buffer, LightingCollider2D& id, float lightSizeSquared, float z);
  using ColliderMask = void (*)(LightingBuffer2D& buffer, LightingCollider2D& id, engine::Material* material,
                                const LayerSetting& layerSetting, float z);

  // Filled with the mesh and skinned-mesh passes (LightingBufferMesh, LightingBufferSkinnedMesh).
  static ColliderShadow meshShadow;
  static ColliderShadow skinnedMeshShadow;
  static ColliderMask meshMask;
  static ColliderMask skinnedMeshMask;

  // Tile maps. Each routine acts only on the map kinds it handles.
  struct Tilemaps {
    using List = const std::vector<LightingTilemapCollider2D*>& (*)();
    using Layer = int (*)(const LightingTilemapCollider2D& id);
    using Shadow = void (*)(LightingBuffer2D& buffer, LightingTilemapCollider2D& id, float lightSizeSquared, float z);
    using MaskShape = void (*)(LightingBuffer2D& buffer, LightingTilemapCollider2D& id, float z);
    using MaskSprite = void (*)(LightingBuffer2D& buffer, LightingTilemapCollider2D& id, engine::Material* materialA,
                                engine::Material* materialB, float z);
    // Adds the tiles within the light's reach to the sorted list.
    using Sort = void (*)(LightingBuffer2D& buffer, LightingTilemapCollider2D& id, const LayerSetting& layer,
                          ColliderDepthList& list);
    using TileShadow = void (*)(LightingBuffer2D& buffer, LightingTile& tile, const Vector2D& polyOffset,
                                LightingTilemapCollider2D& tilemap, float lightSizeSquared, float z);
    using TileMaskSpriteAtlas = void (*)(LightingBuffer2D& buffer, LightingTile& tile, const LayerSetting& layer,
                                         LightingTilemapCollider2D& id, const Vector2D& offset, float z);
    using TileMaskSprite = void (*)(LightingBuffer2D& buffer, LightingTile& tile, bool maskEffect,
                                    engine::Material* materialA, engine::Material* materialB,
                                    const Vector2D& polyOffset, LightingTilemapCollider2D& tilemap,
                                    float lightSizeSquared, float z);
    // The same for a tile the atlas could not serve yet, from its record (offset and tile map).
    using TileMaskSpriteBatched = void (*)(LightingBuffer2D& buffer, LightingTile& tile, bool maskEffect,
                                           engine::Material* materialA, engine::Material* materialB,
                                           const PartiallyBatchedTilemap& batched, float lightSizeSquared, float z);

    static inline List list = nullptr;  // the tile-map registry
    static inline Layer collisionLayer = nullptr;
    static inline Layer maskLayer = nullptr;

    static inline Shadow steShadow = nullptr;
    static inline Shadow isometricShadow = nullptr;
    static inline Shadow rectangleShadow = nullptr;
    static inline Shadow componentShadow = nullptr;

    static inline MaskShape steMaskShape = nullptr;
    static inline MaskShape rectangleMaskShape = nullptr;
    static inline MaskShape isometricMaskShape = nullptr;
    static inline MaskShape rectangleMaskSpriteAtlas = nullptr;
    // materialB is not read by the isometric and external-editor maps.
    static inline MaskSprite rectangleMaskSprite = nullptr;
    static inline MaskSprite isometricMaskSprite = nullptr;
    static inline MaskSprite steMaskSprite = nullptr;

    static inline Sort sortTilemap = nullptr;
    static inline TileShadow tileShadow = nullptr;
    static inline TileMaskSpriteAtlas tileMaskSpriteAtlas = nullptr;
    static inline TileMaskSprite tileMaskSprite = nullptr;
    static inline TileMaskSpriteBatched tileMaskSpriteBatched = nullptr;

    // The registry, empty while no tile-map kind has filled it.
    static const std::vector<LightingTilemapCollider2D*>& GetList();
  };
};

// Calls a routine slot when it is filled.
template <class Slot, class... Args>
void CallRoutine(Slot slot, Args&&... args) {
  if (slot) slot(static_cast<Args&&>(args)...);
}
