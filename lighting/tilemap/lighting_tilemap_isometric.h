#pragma once
#include <memory>
#include <vector>

#include "lighting/tilemap/lighting_tile.h"
#include "lighting/tilemap/tile_cell_index.h"

class LightingTilemapCollider2D;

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

  // The tiles by cell (x, y), made on the first walk after the list was filled; call
  // Changed() after editing the list in place.
  const TileCellIndex& CellIndex() {
    return index_.Refresh(mapTiles.size(), [this](std::size_t i) {
      return TileCellIndex::Cell{mapTiles[i].position.x, mapTiles[i].position.y};
    });
  }
  // The farthest any point of a tile's shadow polygons lies from the tile's position, on
  // either axis (the custom shape's lift included), found once.
  double ShadowExtent(LightingTilemapCollider2D& tilemap);
  void Changed();

 private:
  TileCellIndex index_;
  double shadowExtent_ = -1;
  std::size_t extentCount_ = 0;
};
