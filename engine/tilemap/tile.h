#pragma once
#include <memory>

#include "engine/core/bounds_int.h"
#include "engine/core/color.h"
#include "engine/core/object.h"

namespace engine {

class Sprite;
class Tilemap;

// The shape a tile gives the tile map's collider.
enum class TileColliderType {
  None,    // no shape
  Sprite,  // the outline of the tile's sprite (its physics shape)
  Grid,    // the whole cell (a square, or a diamond on an isometric grid)
};

// What a tile shows at one cell.
struct TileData {
  std::shared_ptr<Sprite> sprite;
  Color color = Color::white();
  TileColliderType colliderType = TileColliderType::Sprite;
};

// A tile asset: placed in any number of cells of any number of maps (shared through
// std::shared_ptr). A map asks it what to show at a cell.
class TileBase : public Object {
 public:
  // Fills `data` for the tile at `position` of `tilemap`; `data` arrives with the defaults.
  virtual void GetTileData(Vector3Int position, const Tilemap& tilemap, TileData& data) const = 0;
};

// The plain tile: the same sprite, colour and collider shape in every cell. After changing
// its fields, call Tilemap::RefreshAllTiles on the maps that show it.
class Tile : public TileBase {
 public:
  std::shared_ptr<Sprite> sprite;
  Color color = Color::white();
  TileColliderType colliderType = TileColliderType::Sprite;

  Tile() = default;
  explicit Tile(std::shared_ptr<Sprite> s, TileColliderType collider = TileColliderType::Sprite)
      : sprite(std::move(s)), colliderType(collider) {}
  void GetTileData(Vector3Int position, const Tilemap& tilemap, TileData& data) const override;
};

}  // namespace engine
