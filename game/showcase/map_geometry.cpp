/*
 * Converts editor cell coordinates to local positions through the tilemap builder's layout, for
 * one cell or the whole map.
 */
#include "game/showcase/map_geometry.h"

#include <algorithm>

#include "engine/tilemap/tiled/tiled_map.h"
#include "engine/tilemap/tiled/tiled_tilemap_builder.h"

using engine::tiled::TiledTilemapBuilder;

engine::Vector2 CellCentre(const engine::tiled::TiledMap& map, int x, int y) {
  const engine::Vector3 c =
      TiledTilemapBuilder::Layout(map).GetCellCenterLocal(TiledTilemapBuilder::EngineCell(map, x, y));
  return {c.x, c.y};
}

engine::Rect MapBounds(const engine::tiled::TiledMap& map) {
  // An empty map has no corner cells; going on would ask for column or row -1.
  if (map.width <= 0 || map.height <= 0) return {};
  const engine::CellLayout layout = TiledTilemapBuilder::Layout(map);
  // The bounds start inside out, so the first corner replaces all four.
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  // The corner cells hold the extremes in both layouts.
  for (int x : {0, map.width - 1})
    for (int y : {0, map.height - 1}) {
      // Cell corners are used because centres would leave out the outer half of the border cells.
      engine::Vector2 corners[4];
      layout.CellCorners(TiledTilemapBuilder::EngineCell(map, x, y), corners);
      for (const engine::Vector2& p : corners) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
      }
    }
  return {x0, y0, x1 - x0, y1 - y0};
}
