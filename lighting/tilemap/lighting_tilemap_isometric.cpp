/*
 * Reads the stored tiles of an isometric map into a flat list and measures how far their shadow
 * polygons reach. InitializeTilemapIsometric builds a new IsometricMap on each reading, so its
 * cell index and extent start out unset. ShadowExtent fills the extent on demand, and Changed
 * discards both after the list is edited in place.
 */
#include "lighting/tilemap/lighting_tilemap_isometric.h"

#include <algorithm>
#include <cmath>

#include "engine/tilemap/tilemap.h"
#include "lighting/tilemap/lighting_tilemap_collider_2d.h"

void LightingTilemapCollider2D::InitializeTilemapIsometric() {
  engine::Tilemap* tilemap = ReadGrid();  // the tile anchor, without the collider offset
  if (!tilemap) return;
  isometricMap = std::make_unique<IsometricMap>();
  std::vector<IsometricMapTile>& tiles = isometricMap->mapTiles;
  tiles.reserve(static_cast<std::size_t>(tilemap->GetUsedTilesCount()));
  // The stored tiles, x fastest, then y, then z.
  const engine::BoundsInt b = tilemap->cellBounds();
  const std::vector<std::shared_ptr<engine::TileBase>> block = tilemap->GetTilesBlock(b);
  engine::TileData data;
  std::size_t i = 0;
  for (int z = b.zMin(); z < b.zMax(); ++z) {
    for (int y = b.yMin(); y < b.yMax(); ++y) {
      // The index advances in the loop header, so skipped cells keep it in step with the block.
      // With bounds 3 wide, i = 4 is the second cell of the second row.
      for (int x = b.xMin(); x < b.xMax(); ++x, ++i) {
        if (i >= block.size() || !block[i]) continue;
        data = engine::TileData{};
        // The result is not checked: a stored tile stays in the list even when it yields no
        // sprite.
        tilemap->GetTileData({x, y, z}, data);
        IsometricMapTile& t = tiles.emplace_back();
        t.position = {x, y, z};
        t.tile = std::make_unique<LightingTile>();
        t.tile->originalSprite = data.sprite;
        t.tile->GetShapePolygons();  // custom shapes are fetched now, not while drawing
      }
    }
  }
  edgeColliders.clear();
  polygonColliders.clear();
}

double IsometricMap::ShadowExtent(LightingTilemapCollider2D& tilemap) {
  // A negative extent means not measured yet. A changed tile count also forces a new measurement,
  // but replacing tiles one for one needs Changed().
  if (shadowExtent_ >= 0 && extentCount_ == mapTiles.size()) return shadowExtent_;
  double extent = 0;
  const Polygon2DPtrList* last = nullptr;  // tiles that look alike share their polygons
  for (IsometricMapTile& t : mapTiles) {
    const Polygon2DPtrList* polygons = t.tile ? t.tile->GetPolygons(tilemap) : nullptr;
    // Only neighbours in the list are compared; measuring a shared list again costs time but
    // cannot alter the maximum.
    if (!polygons || polygons == last) continue;
    last = polygons;
    for (const Polygon2DPtr& polygon : *polygons)
      for (const Vector2DPtr& p : polygon->pointsList) extent = std::max({extent, std::fabs(p->x), std::fabs(p->y)});
  }
  // If the farthest coordinate is 1.5, the result is 1.75; with no polygons at all it is 0.25.
  shadowExtent_ = extent + 0.25;  // the custom shape's lift
  extentCount_ = mapTiles.size();
  return shadowExtent_;
}

void IsometricMap::Changed() {
  index_.Invalidate();
  shadowExtent_ = -1;
}
