#pragma once
#include <memory>
#include <vector>

#include "lighting/tilemap/lighting_tile.h"

// The tiles of an isometric map, read from the engine's tile map at start-up, in cell order.
struct IsometricMapTile {
  struct Cell {
    int x = 0, y = 0, z = 0;
  };
  Cell position;
  std::unique_ptr<LightingTile> tile;
};

struct IsometricMap {
  std::vector<IsometricMapTile> mapTiles;
};
