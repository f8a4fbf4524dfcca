#pragma once
#include "engine/core/vector.h"
#include "lighting/geometry/vector2d.h"

namespace engine {
class Material;
}  // namespace engine
class ColliderDepthList;
class LightingBuffer2D;
class LightingTilemapCollider2D;
struct LayerSetting;

// The passes of a rectangle tile map in one light buffer. Each walks only the block of cells
// around the light (2 × sizeInt cells a side, clamped to the map's area), skips tiles out of
// reach (counted in LightingDebug::culled) and works through the shared scratch of
// LightingBufferBase; none keeps state between calls.
//
// A cell (x, y) is centred at T + (tilemapOffset + (x, y)) × posScale, per axis: T the map
// object's world position, tilemapOffset the map's cell origin in cells (tile anchor plus area
// position), posScale the world size of one cell step (cell size × world scale, shrunk by the
// map's tilt about x and y).
class LightingBufferTilemapRectangle {
 public:
  // sizeInt, newPositionInt, offset, tilemapOffset and posScale for the buffer's light. False,
  // after one warning per map, when the map's cells have no size in the world (the passes then
  // skip the map).
  static bool SetupLocation(LightingBuffer2D& buffer, LightingTilemapCollider2D& id);
  // Half-width in cells of the block the light reaches.
  static int LightTilemapSize(LightingTilemapCollider2D& id, LightingBuffer2D& buffer);
  // The light's cell into newPositionInt.
  static void LightTilemapOffset(LightingTilemapCollider2D& id, LightingBuffer2D& buffer);
  // After SetupLocation: the world centre of a cell into polyOffset and polyOffset2.
  static void CellPosition(double x, double y);

  // Shadows of a Tile or SpriteCustomPhysicsShape map; a tile whose three neighbours on the
  // light's side all hold tiles casts none (the neighbours' shadows cover it).
  static void Shadow(LightingBuffer2D& buffer, LightingTilemapCollider2D& id, float lightSizeSquared, float z);
  // Mask triangles of a Tile or SpriteCustomPhysicsShape mask: the shared tile mesh or the
  // tile's custom-shape mesh, in the open white batch.
  static void MaskShape(LightingBuffer2D& buffer, LightingTilemapCollider2D& id, float z);

  struct WithAtlas {
    // Sprite masks from the atlas into the open batch; a tile whose atlas copy is not ready is
    // queued on the buffer's partiallyBatchedList_Tilemap.
    static void MaskSprite(LightingBuffer2D& buffer, LightingTilemapCollider2D& id, float z);
  };
  struct WithoutAtlas {
    // Sprite masks, each drawn on its own: materialB for an invisible mask and, with the
    // InvisibleBellow effect, for tiles below the light; materialA otherwise.
    static void MaskSprite(LightingBuffer2D& buffer, LightingTilemapCollider2D& id, engine::Material* materialA,
                           engine::Material* materialB, float z);
  };

  // The sorted order's entries: every tile with a sprite within the light's window and reach.
  static void SortTiles(LightingBuffer2D& buffer, LightingTilemapCollider2D& id, const LayerSetting& layer,
                        ColliderDepthList& list);

  // The map object's world scale (x, y), as the shadow and sprite passes scale tiles.
  static engine::Vector2 WorldScale(const LightingTilemapCollider2D& id);
};
