/*
 * Connects the tile-map drawing code to the shared slots of the drawing order, so that code can
 * draw maps through function slots alone. InstallRoutines runs each time a map is enabled and
 * writes the same values again, so repeating it changes nothing. Rectangle, isometric and
 * external-editor maps each get their own shadow and mask entries, while hexagon maps get none.
 */
#include "lighting/buffer/lighting_buffer_routines.h"
#include "lighting/tilemap/lighting_buffer_ste.h"
#include "lighting/tilemap/lighting_buffer_tile.h"
#include "lighting/tilemap/lighting_buffer_tilemap_component.h"
#include "lighting/tilemap/lighting_buffer_tilemap_isometric.h"
#include "lighting/tilemap/lighting_buffer_tilemap_rectangle.h"
#include "lighting/tilemap/lighting_tilemap_collider_2d.h"

namespace {

// The layer slots take plain functions, so these two turn the map's layer enums into ints.
int CollisionLayer(const LightingTilemapCollider2D& id) { return static_cast<int>(id.lightingCollisionLayer); }
int MaskLayer(const LightingTilemapCollider2D& id) { return static_cast<int>(id.lightingMaskLayer); }

}  // namespace

void LightingTilemapCollider2D::InstallRoutines() {
  using Tilemaps = LightingBufferRoutines::Tilemaps;
  using Rectangle = LightingBufferTilemapRectangle;
  // The slot holds the function, not a copy of the list, so maps enabled or disabled later are
  // seen on the next call.
  Tilemaps::list = &LightingTilemapCollider2D::GetList;
  Tilemaps::collisionLayer = &CollisionLayer;
  Tilemaps::maskLayer = &MaskLayer;

  Tilemaps::rectangleShadow = &Rectangle::Shadow;
  Tilemaps::componentShadow = &LightingBufferTilemapComponent::Shadow;
  Tilemaps::rectangleMaskShape = &Rectangle::MaskShape;
  Tilemaps::rectangleMaskSpriteAtlas = &Rectangle::WithAtlas::MaskSprite;
  Tilemaps::rectangleMaskSprite = &Rectangle::WithoutAtlas::MaskSprite;

  Tilemaps::sortTilemap = &Rectangle::SortTiles;
  // These entries handle single tiles, unlike the whole-map routines above.
  Tilemaps::tileShadow = &LightingBufferTile::Shadow;
  Tilemaps::tileMaskSpriteAtlas = &LightingBufferTile::WithAtlas::MaskSprite;
  Tilemaps::tileMaskSprite = &LightingBufferTile::WithoutAtlas::MaskSprite;
  Tilemaps::tileMaskSpriteBatched = &LightingBufferTile::WithoutAtlas::MaskSpriteBatched;

  Tilemaps::isometricShadow = &LightingBufferTilemapIsometric::Shadow;
  Tilemaps::isometricMaskShape = &LightingBufferTilemapIsometric::MaskShape;
  // The slot passes two materials but this routine takes one, so the lambda drops the second. It
  // captures nothing and depends on no particular map.
  Tilemaps::isometricMaskSprite = [](LightingBuffer2D& buffer, LightingTilemapCollider2D& id,
                                     engine::Material* materialA, engine::Material*, float z) {
    LightingBufferTilemapIsometric::WithoutAtlas::MaskSprite(buffer, id, materialA, z);
  };

  Tilemaps::steShadow = &LightingBufferSTE::Shadow;
  Tilemaps::steMaskShape = &LightingBufferSTE::MaskShape;
  // Adapted in the same way: only the first material is passed on.
  Tilemaps::steMaskSprite = [](LightingBuffer2D& buffer, LightingTilemapCollider2D& id, engine::Material* materialA,
                               engine::Material*, float z) {
    LightingBufferSTE::WithoutAtlas::MaskSprite(buffer, id, materialA, z);
  };
}
