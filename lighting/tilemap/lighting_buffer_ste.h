#pragma once

namespace engine {
class Material;
}  // namespace engine
class LightingBuffer2D;
class LightingTilemapCollider2D;

// The passes of maps made with an external tile-map editor (mapType SuperTilemapEditor): the
// tiles of rectangleMap, placed like the cells of a rectangle map whose cell (0, 0) is the
// centre of the area. A map takes part once both its cell array and its tile list are filled.
// The walks visit only the cells within the light's reach (light size + 4); the tiles they
// leave out are counted as culled, as the reach test counts those it skips.
class LightingBufferSTE {
 public:
  // The same location as a rectangle map's (its external-editor terms included).
  static bool SetupLocation(LightingBuffer2D& buffer, LightingTilemapCollider2D& id);
  static int LightTilemapSize(LightingTilemapCollider2D& id, LightingBuffer2D& buffer);
  static void LightTilemapOffset(LightingTilemapCollider2D& id, LightingBuffer2D& buffer);

  // Shadows of a Tile map (the other collider kinds cast none here).
  static void Shadow(LightingBuffer2D& buffer, LightingTilemapCollider2D& id, float lightSizeSquared, float z);
  // The shared tile mesh (Tile) or the tile's custom-shape mesh, in the open white batch.
  static void MaskShape(LightingBuffer2D& buffer, LightingTilemapCollider2D& id, float z);

  class WithoutAtlas {
   public:
    // Each tile's rectangle of the map's tile-set texture over its cell, with materialA.
    static void MaskSprite(LightingBuffer2D& buffer, LightingTilemapCollider2D& id, engine::Material* materialA,
                           float z);
  };
};
