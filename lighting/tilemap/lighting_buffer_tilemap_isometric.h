#pragma once

namespace engine {
class Material;
}  // namespace engine
class LightingBuffer2D;
class LightingTilemapCollider2D;

// The passes of isometric tile maps. Tiles are placed on the diamond grid from their cells
// alone: the map object's position, rotation and scale, and the cell width, do not enter. The
// walks visit only the cells within the light's reach: the masks' reach of 1.5 × lightSize, and
// for shadows the buffer's square (a tile wholly beside it casts its shadow farther out, where
// the buffer shows nothing).
class LightingBufferTilemapIsometric {
 public:
  // Tile and custom-shape shadows.
  static void Shadow(LightingBuffer2D& buffer, LightingTilemapCollider2D& id, float lightSizeSquared, float z);
  // The shared tile mesh, white, for both shape mask kinds.
  static void MaskShape(LightingBuffer2D& buffer, LightingTilemapCollider2D& id, float z);

  class WithoutAtlas {
   public:
    // Each tile's sprite with the one material (maskMode and the layer effect are not read).
    static void MaskSprite(LightingBuffer2D& buffer, LightingTilemapCollider2D& id, engine::Material* material,
                           float z);
  };
};
