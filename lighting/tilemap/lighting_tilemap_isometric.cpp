#include "lighting/tilemap/lighting_tilemap_collider_2d.h"

void LightingTilemapCollider2D::InitializeTilemapIsometric() {
  // The engine tile map's cells are read into the list once its header is in place.
  isometricMap = std::make_unique<IsometricMap>();
  edgeColliders.clear();
  polygonColliders.clear();
}
