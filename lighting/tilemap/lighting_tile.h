#pragma once
#include <memory>
#include <vector>

#include "engine/core/vector.h"
#include "lighting/collider/custom_physics_shape.h"
#include "lighting/collider/lighting_shape.h"
#include "lighting/collider/mesh_vertices.h"
#include "lighting/geometry/pair2d.h"
#include "lighting/geometry/polygon2d.h"

namespace engine {
class Sprite;
}  // namespace engine
class LightingTilemapCollider2D;

// Shadow polygons with their edge lists (made on first use), shared by the tiles of a map that
// look alike.
struct LightingTileGeometry {
  std::shared_ptr<const Polygon2DPtrList> polygons;
  std::shared_ptr<const Pair2DListList> pairs;
};

// One cell's tile: its sprite, and the geometry the light passes need, derived on first use and
// kept (a tile whose map settings change afterwards keeps its old geometry). The shadow polygons
// and edge lists are shared with every tile of the map that has the same geometry (all cells of
// a Tile map, all tiles of one sprite), so they are built once per map and kind, not per tile.
class LightingTile {
 public:
  std::shared_ptr<engine::Sprite> originalSprite;
  std::shared_ptr<engine::Sprite> atlasSprite;  // the WhiteMask copy in the atlas, once known
  std::shared_ptr<CustomPhysicsShape> customPhysicsShape;

  const std::shared_ptr<engine::Sprite>& GetOriginalSprite() const { return originalSprite; }
  void SetOriginalSprite(std::shared_ptr<engine::Sprite> sprite) { originalSprite = std::move(sprite); }
  const std::shared_ptr<engine::Sprite>& GetAtlasSprite() const { return atlasSprite; }
  void SetAtlasSprite(std::shared_ptr<engine::Sprite> sprite) { atlasSprite = std::move(sprite); }

  // True when pos is strictly farther than sourceSize + 2 from sourcePos: out of reach.
  static bool InRange(engine::Vector2 pos, engine::Vector2 sourcePos, float sourceSize);

  // The tile's shadow polygons for its map (cell-local, centred on the cell); none for a
  // custom-shape map whose sprite has no outline (nothing is cached then).
  const Polygon2DPtrList* GetPolygons(LightingTilemapCollider2D& tilemap);
  // The custom shape's outline polygons (sprite-local units); empty without sprite or shape.
  const Polygon2DPtrList& GetShapePolygons();
  // One closed edge list per polygon of GetPolygons.
  const Pair2DListList& GetPairs(LightingTilemapCollider2D& tilemap);
  // The custom shape's triangulated mesh; none without outline.
  const MeshObject* GetTileDynamicMesh();
  // The 4-vertex tile mesh shared by every tile of every map, shaped by the first map that asks.
  static const MeshObject* GetStaticTileMesh(const LightingTilemapCollider2D& tilemap);
  // Forgets the shared tile mesh, so that the next map to ask shapes it again.
  static void ResetStaticTileMesh() { staticTileMesh.reset(); }

 private:
  static inline std::shared_ptr<MeshObject> staticTileMesh;

  std::shared_ptr<const Polygon2DPtrList> shapePolygons;
  std::shared_ptr<MeshObject> shapeMesh;
  // world_polygon and world_polygonPairs: the map's shared geometry this tile uses.
  std::shared_ptr<LightingTileGeometry> geometry;
};
