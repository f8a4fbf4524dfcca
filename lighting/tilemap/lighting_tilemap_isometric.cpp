#include "lighting/tilemap/lighting_tilemap_isometric.h"

#include <algorithm>
#include <cmath>

#include "lighting/tilemap/lighting_tilemap_collider_2d.h"

void LightingTilemapCollider2D::InitializeTilemapIsometric() {
  // The engine tile map's cells are read into the list once its header is in place.
  isometricMap = std::make_unique<IsometricMap>();
  edgeColliders.clear();
  polygonColliders.clear();
}

double IsometricMap::ShadowExtent(LightingTilemapCollider2D& tilemap) {
  if (shadowExtent_ >= 0 && extentCount_ == mapTiles.size()) return shadowExtent_;
  double extent = 0;
  const Polygon2DPtrList* last = nullptr;  // tiles that look alike share their polygons
  for (IsometricMapTile& t : mapTiles) {
    const Polygon2DPtrList* polygons = t.tile ? t.tile->GetPolygons(tilemap) : nullptr;
    if (!polygons || polygons == last) continue;
    last = polygons;
    for (const Polygon2DPtr& polygon : *polygons)
      for (const Vector2DPtr& p : polygon->pointsList) extent = std::max({extent, std::fabs(p->x), std::fabs(p->y)});
  }
  shadowExtent_ = extent + 0.25;  // the custom shape's lift
  extentCount_ = mapTiles.size();
  return shadowExtent_;
}

void IsometricMap::Changed() {
  index_.Invalidate();
  shadowExtent_ = -1;
}
