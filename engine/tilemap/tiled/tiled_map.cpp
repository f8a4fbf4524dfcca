/*
 * Answers lookups on a loaded map: a cell's gid leads to its tile set, and the local id within
 * that set to the tile's image rectangle and extra data.
 */
#include "engine/tilemap/tiled/tiled_map.h"

#include <algorithm>

namespace engine::tiled {

Rect TiledTileSet::TileRect(int localId) const {
  // Zero columns count as one, which keeps the division defined. With 4 columns, 16-pixel tiles,
  // margin 1 and spacing 2, tile 6 lands at x 37, y 19.
  const int64_t cols = std::max(columns, 1);
  const int64_t col = localId % cols;
  const int64_t row = localId / cols;
  return Rect{static_cast<float>(margin + col * (tileWidth + spacing)),
              static_cast<float>(margin + row * (tileHeight + spacing)), static_cast<float>(tileWidth),
              static_cast<float>(tileHeight)};
}

const TiledTile* TiledTileSet::FindTile(int localId) const {
  auto it = std::lower_bound(tiles.begin(), tiles.end(), localId,
                             [](const TiledTile& t, int id) { return t.id < id; });
  return it != tiles.end() && it->id == localId ? &*it : nullptr;
}

const TiledProperty* FindProperty(const TiledProperties& properties, std::string_view name) {
  for (auto it = properties.rbegin(); it != properties.rend(); ++it)
    if (it->name == name) return &*it;
  return nullptr;
}

const TiledTileSet* TiledMap::TileSetFor(uint32_t gid) const {
  gid &= kTiledGidMask;
  if (gid == 0) return nullptr;
  // The last set starting at or below the gid is the only candidate; past its end the gid is
  // unknown.
  for (auto it = tileSets.rbegin(); it != tileSets.rend(); ++it)
    if (gid >= it->firstGid) return it->Contains(gid) ? &*it : nullptr;
  return nullptr;
}

}  // namespace engine::tiled
