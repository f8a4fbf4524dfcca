#pragma once
#include "engine/core/rect.h"
#include "engine/core/vector.h"

namespace engine::tiled {
struct TiledMap;
}

// Where a Tiled map's cells lie in the world: a cell is one unit wide (the editor's tile width),
// the map's cell (0, 0) is its top row's first cell, and y turns up. Orthogonal maps keep their
// bottom-left corner at the origin; isometric maps put the top corner of cell (0, 0) there.
struct MapGeometry {
  bool isometric = false;
  int width = 0, height = 0;  // cells
  float cellHeight = 1;       // world units of a cell's height (tile height / tile width)

  static MapGeometry Of(const engine::tiled::TiledMap& map);

  // The centre of a cell.
  engine::Vector2 CellCentre(int x, int y) const;
  // The rectangle holding every cell.
  engine::Rect Bounds() const;
};
