#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/rect.h"
#include "lighting/tilemap/lighting_tile.h"

// One tile of a map made with an external tile-map editor: its cell relative to the map's
// area, the tile, and its rectangle in the tile-set texture (texture coordinates).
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
};
