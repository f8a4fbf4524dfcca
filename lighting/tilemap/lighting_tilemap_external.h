#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/rect.h"
#include "lighting/tilemap/lighting_tile.h"
#include "lighting/tilemap/tile_cell_index.h"

namespace engine {
class Texture2D;
}  // namespace engine

// One tile of a map made with an external tile-map editor: its cell relative to the map's
// area, the tile, and its rectangle in the tile-set texture (texture coordinates; a negative
// width or height mirrors the tile).
struct RectangleTile {
  struct Cell {
    int x = 0, y = 0;
  };
  Cell position;
  std::unique_ptr<LightingTile> tile;
  engine::Rect uv;
};

struct RectangleMap {
  std::vector<RectangleTile> mapTiles;
  std::int32_t width = 0;
  std::int32_t height = 0;
  // The texture every tile's uv points into; the sprite mask draws from it.
  std::shared_ptr<engine::Texture2D> tilesetTexture;

  // The tiles by cell, made on the first walk after the list was filled; call Changed() after
  // editing the list in place.
  const TileCellIndex& CellIndex() {
    return index_.Refresh(mapTiles.size(), [this](std::size_t i) {
      return TileCellIndex::Cell{mapTiles[i].position.x, mapTiles[i].position.y};
    });
  }
  void Changed() { index_.Invalidate(); }

 private:
  TileCellIndex index_;
};
