#include "lighting/tilemap/lighting_buffer_tilemap_isometric.h"

#include <cmath>

#include "engine/core/transform.h"
#include "engine/render/gl.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "lighting/buffer/lighting_buffer_2d.h"
#include "lighting/buffer/lighting_buffer_base.h"
#include "lighting/graphics/lighting_graphics.h"
#include "lighting/shadow/lighting_buffer_shadow.h"
#include "lighting/source/lighting_source_2d.h"
#include "lighting/tilemap/lighting_tilemap_collider_2d.h"
#include "lighting/tilemap/tile_mesh.h"

namespace {

using Base = LightingBufferBase;
using MapType = LightingTilemapCollider2D::MapType;
using ColliderType = LightingTilemapCollider2D::ColliderType;
using MaskType = LightingTilemapCollider2D::MaskType;
using Cell = IsometricMapTile::Cell;

// The map's tile list when it is an isometric map that has one, and the buffer's light.
IsometricMap* Tiles(const LightingBuffer2D& buffer, const LightingTilemapCollider2D& id) {
  if (id.mapType != MapType::TilemapIsometric || !id.isometricMap || !buffer.lightSource) return nullptr;
  return id.isometricMap.get();
}

// o: minus the light's position.
Vector2D LightOffset(const LightingBuffer2D& buffer) {
  const engine::Vector3 light = buffer.lightSource->transform()->position();
  return {-static_cast<double>(light.x), -static_cast<double>(light.y)};
}

bool CustomShape(const LightingTilemapCollider2D& id) {
  return id.colliderType == ColliderType::SpriteCustomPhysicsShape;
}

// The shadow's light-relative position: the cell's bottom corner.
Vector2D ShadowOffset(Cell c, const Vector2D& o, float h, float lift) {
  const float ax = 0.5f * c.x, ay = (0.5f * c.x) * h;
  const float bx = -0.5f * c.y, by = h * (0.5f * c.y);
  return {o.x + ax + bx, o.y + ay + by + lift};
}

// The masks' light-relative position, half a cell higher, in single precision.
engine::Vector2 MaskOffset(Cell c, const Vector2D& o, float h, float lift) {
  const float ox = static_cast<float>(o.x), oy = static_cast<float>(o.y);
  return {(ox + 0.5f * c.x) - 0.5f * c.y, (((h * 0.5f + oy) + (0.5f * c.x) * h) + (0.5f * c.y) * h) + lift};
}

// Calls visit for every tile whose position x = 0.5 (px - py), y = 0.5 h (px + py) + lift,
// relative to the light (o added), may lie within reach of it on both axes.
template <class Visit>
void ForEachNear(IsometricMap& map, const Vector2D& o, float h, float lift, double reach, Visit visit) {
  const TileCellIndex& index = map.CellIndex();
  if (!index.indexed()) {
    for (IsometricMapTile& t : map.mapTiles) visit(t);
    return;
  }
  // In u = px - py and v = px + py the reach is a rectangle; the block of cells holding it.
  const double uLo = 2 * (-o.x - reach), uHi = 2 * (-o.x + reach);
  const double vA = 2 * (-o.y - lift - reach) / h, vB = 2 * (-o.y - lift + reach) / h;
  const double vLo = std::fmin(vA, vB), vHi = std::fmax(vA, vB);
  const TileCellIndex::Block block =
      TileCellIndex::Cover((uLo + vLo) / 2 - 1, (uHi + vHi) / 2 + 1, (vLo - uHi) / 2 - 1, (vHi - uLo) / 2 + 1);
  index.ForEachInBlock(block, [&](std::size_t i) { visit(map.mapTiles[i]); });
}

}  // namespace

void LightingBufferTilemapIsometric::Shadow(LightingBuffer2D& buffer, LightingTilemapCollider2D& id,
                                            float lightSizeSquared, float z) {
  IsometricMap* map = Tiles(buffer, id);
  if (!map || (id.colliderType != ColliderType::Tile && !CustomShape(id))) return;
  const Vector2D o = LightOffset(buffer);
  Base::offset = o;
  const float h = id.cellSize.y, lift = CustomShape(id) ? 0.25f : 0.0f;
  const double reach = buffer.lightSource->lightSize + map->ShadowExtent(id);
  ForEachNear(*map, o, h, lift, reach, [&](IsometricMapTile& t) {
    if (!t.tile) return;
    LightingTile& tile = *t.tile;
    Base::polygons = tile.GetPolygons(id);
    if (!Base::polygons || Base::polygons->empty()) return;
    Base::polyOffset = ShadowOffset(t.position, o, h, lift);
    if (std::fabs(Base::polyOffset.x) > reach || std::fabs(Base::polyOffset.y) > reach) return;
    Base::polygonPairs = &tile.GetPairs(id);
    LightingBufferShadow::Draw(buffer, *Base::polygons, *Base::polygonPairs, lightSizeSquared, z, Base::polyOffset,
                               {1, 1});
  });
}

void LightingBufferTilemapIsometric::MaskShape(LightingBuffer2D& buffer, LightingTilemapCollider2D& id, float z) {
  IsometricMap* map = Tiles(buffer, id);
  if (!map || (id.maskType != MaskType::Tile && id.maskType != MaskType::SpriteCustomPhysicsShape)) return;
  Base::tileMesh = LightingTile::GetStaticTileMesh(id);
  const Vector2D o = LightOffset(buffer);
  Base::offset = o;
  Base::polyOffset = o;
  engine::GL::Color({1, 1, 1, 1});
  // The mesh is a diamond 1.02 wide and 0.51 high: one cell of the grid.
  Base::scale2D = {id.cellSize.x, 2.0 * id.cellSize.y};
  const float h = id.cellSize.y, lift = CustomShape(id) ? 0.25f : 0.0f;
  const float reach = 1.5f * buffer.lightSource->lightSize;
  ForEachNear(*map, o, h, 0.5f * h + lift, reach, [&](IsometricMapTile& t) {
    Base::polyOffset2 = MaskOffset(t.position, o, h, lift);
    if (Base::polyOffset2.magnitude() > reach) return;
    TileMesh::Draw(*Base::tileMesh, Base::polyOffset2, z, Base::scale2D);
  });
}

void LightingBufferTilemapIsometric::WithoutAtlas::MaskSprite(LightingBuffer2D& buffer, LightingTilemapCollider2D& id,
                                                              engine::Material* material, float z) {
  IsometricMap* map = Tiles(buffer, id);
  if (!map || id.maskType != MaskType::Sprite || !material) return;
  Base::tileMesh = LightingTile::GetStaticTileMesh(id);
  const Vector2D o = LightOffset(buffer);
  Base::offset = o;
  Base::polyOffset = o;
  engine::GL::Color({1, 1, 1, 1});
  // Each sprite at its own size, whatever the previous pass left in the shared scale.
  Base::scale = {1, 1};
  VirtualSpriteRenderer& renderer = Base::spriteRenderer;
  renderer.flipX = renderer.flipY = false;
  const float h = id.cellSize.y;
  const float reach = 1.5f * buffer.lightSource->lightSize;
  ForEachNear(*map, o, h, 0.5f * h, reach, [&](IsometricMapTile& t) {
    if (!t.tile || !t.tile->originalSprite) return;
    const std::shared_ptr<engine::Sprite>& sprite = t.tile->originalSprite;
    Base::polyOffset2 = MaskOffset(t.position, o, h, 0);
    if (Base::polyOffset2.magnitude() > reach) return;
    renderer.sprite = sprite;
    material->mainTexture = sprite->texture();
    LightingGraphics::WithoutAtlas::DrawSprite(*material, renderer, Base::polyOffset2, Base::scale, 0, z);
    material->mainTexture = nullptr;
  });
}
