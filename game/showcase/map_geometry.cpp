#include "game/showcase/map_geometry.h"

#include "engine/tilemap/tiled/tiled_map.h"

MapGeometry MapGeometry::Of(const engine::tiled::TiledMap& map) {
  MapGeometry g;
  g.isometric = map.orientation == engine::tiled::TiledOrientation::Isometric;
  g.width = map.width;
  g.height = map.height;
  g.cellHeight = map.tileWidth > 0 ? static_cast<float>(map.tileHeight) / map.tileWidth : 1;
  return g;
}

engine::Vector2 MapGeometry::CellCentre(int x, int y) const {
  if (isometric) return {(x - y) * 0.5f, -(x + y + 1) * 0.5f * cellHeight};
  return {x + 0.5f, (height - y - 0.5f) * cellHeight};
}

engine::Rect MapGeometry::Bounds() const {
  if (isometric) return {-height * 0.5f, -(width + height) * 0.5f * cellHeight, (width + height) * 0.5f,
                         (width + height) * 0.5f * cellHeight};
  return {0, 0, static_cast<float>(width), height * cellHeight};
}
