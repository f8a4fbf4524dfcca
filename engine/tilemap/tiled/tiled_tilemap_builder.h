#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/bounds_int.h"
#include "engine/core/rect.h"
#include "engine/core/vector.h"
#include "engine/tilemap/cell_layout.h"
#include "engine/tilemap/tiled/tiled_map.h"

namespace engine {
class Collider2D;
class GameObject;
class Sprite;
class Texture2D;
class Tile;
class Tilemap;
}  // namespace engine

namespace engine::tiled {

struct TiledBuildOptions {
  // Picture pixels per world unit; 0: the map's tile width, so that a cell is 1 unit wide.
  float pixelsPerUnit = 0;
  // TilemapCollider2D on tile layers whose tiles have collision shapes, and colliders for the
  // shapes of object layers.
  bool colliders = true;
  // Sorting order of the first tile layer; each later layer draws one above.
  int sortingOrder = 0;
  // False: the root is made inactive, so that nothing wakes (no collider is simulated) until
  // the caller has added its own components and activates it.
  bool active = true;
};

// The tiles of a map: one texture per tile set and one engine tile per gid the map uses (in its
// tile layers' cells and as tile objects).
// Each tile's sprite is its rectangle of the tile-set texture (point filtered), its pivot
// placed so that the picture sits in its cell as the editor draws it; its physics outline is
// the tile's collision shapes (none for a tile without them, whose collider type is None).
struct TiledTileAssets {
  std::vector<std::shared_ptr<Texture2D>> textures;  // by tile-set index of the map
  std::unordered_map<uint32_t, std::shared_ptr<Tile>> tiles;  // by gid, flips cleared
  float pixelsPerUnit = 1;

  const std::shared_ptr<Tile>* Find(uint32_t gid) const;
};

// What Build made, all below `root`.
struct TiledBuild {
  GameObject* root = nullptr;  // holds the Grid; named after the map file
  std::vector<Tilemap*> tilemaps;        // one per tile layer, in drawing order
  std::vector<Collider2D*> colliders;    // the object layers' colliders
  TiledTileAssets assets;
  Rect localBounds;  // the map's extent in the root's local space (world units)
  std::string error;  // set when nothing was made

  bool ok() const { return root != nullptr; }
};

// Builds engine objects from a loaded orthogonal or isometric map. The editor's y axis points
// down and its row 0 is the top row; the engine's y points up, so the map's top row becomes the
// highest row of cells. Orthogonal cell (x, row) is engine cell (x, height − 1 − row); on an
// isometric map cell (x, y) is engine cell (height − 1 − y, width − 1 − x), the same diamond
// mirrored. The root holds a Grid (cell size 1 × tileHeight / tileWidth at the default scale);
// each tile layer is a child with a Tilemap and a TilemapRenderer (hidden layers: renderer
// disabled), moved by the layer offset; object layers are children whose closed shapes become
// PolygonCollider2D and polylines EdgeCollider2D objects. Pictures that cannot be read leave
// nothing made and one error line naming the file.
class TiledTilemapBuilder {
 public:
  static TiledBuild Build(const TiledMap& map, const TiledBuildOptions& options = {});
  // Textures and tiles alone (for callers placing them their own way); false with `error` set.
  static bool MakeAssets(const TiledMap& map, const TiledBuildOptions& options, TiledTileAssets& out,
                         std::string& error);

  // The engine layout of the map's cells (at the given pixels per unit; 0 as in the options).
  static CellLayout Layout(const TiledMap& map, float pixelsPerUnit = 0);
  // The engine cell of the editor's cell (x, y).
  static Vector3Int EngineCell(const TiledMap& map, int x, int y);
  // A point in the editor's map pixels (object coordinates) in the grid's local space.
  static Vector2 PixelToLocal(const TiledMap& map, Vector2 pixel, float pixelsPerUnit = 0);
  // A point of an object of `layer` (map pixels) in the grid's local space, the layer's offset
  // included.
  static Vector2 ObjectPointToLocal(const TiledMap& map, const TiledLayer& layer, Vector2 pixel,
                                    float pixelsPerUnit = 0);
  // The engine tile flips (TileFlip bits) that show a cell as the editor does.
  static std::uint8_t Flips(TiledCell cell);
};

}  // namespace engine::tiled
