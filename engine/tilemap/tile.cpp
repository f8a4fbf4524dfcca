/*
 * Answers each cell with the tile's own fields, ignoring position and map.
 */
#include "engine/tilemap/tile.h"

namespace engine {

void Tile::GetTileData(Vector3Int /*position*/, const Tilemap& /*tilemap*/, TileData& data) const {
  data.sprite = sprite;
  data.color = color;
  data.colliderType = colliderType;
}

}  // namespace engine
