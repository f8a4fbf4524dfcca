#pragma once
#include "engine/core/rect.h"
#include "engine/core/vector.h"

namespace engine::tiled {
struct TiledMap;
}

// Where a Tiled map's cells lie in the local space of the objects built from it (a cell one
// unit wide, the editor's top row on top; see TiledTilemapBuilder), addressed by the editor's
// own cell coordinates (x to the right, row 0 the top row).

// The centre of the editor's cell (x, y).
engine::Vector2 CellCentre(const engine::tiled::TiledMap& map, int x, int y);
// The rectangle holding every cell.
engine::Rect MapBounds(const engine::tiled::TiledMap& map);
