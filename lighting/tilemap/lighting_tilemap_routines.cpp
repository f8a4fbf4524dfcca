#include "lighting/buffer/lighting_buffer_routines.h"
#include "lighting/tilemap/lighting_tilemap_collider_2d.h"

namespace {

int CollisionLayer(const LightingTilemapCollider2D& id) { return static_cast<int>(id.lightingCollisionLayer); }
int MaskLayer(const LightingTilemapCollider2D& id) { return static_cast<int>(id.lightingMaskLayer); }

}  // namespace

void LightingTilemapCollider2D::InstallRoutines() {
  using Tilemaps = LightingBufferRoutines::Tilemaps;
  Tilemaps::list = &LightingTilemapCollider2D::GetList;
  Tilemaps::collisionLayer = &CollisionLayer;
  Tilemaps::maskLayer = &MaskLayer;
}
