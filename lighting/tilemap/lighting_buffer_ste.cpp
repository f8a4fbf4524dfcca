/*
 * Draws shadows and masks for the tiles of external-editor maps. Each pass checks that the map's
 * collider or mask type is its own, gets the placed tile list from Tiles, sets up scale and mesh
 * or texture, and then lets ForEachInReach call it back for each near tile. The walk hands over
 * the tile's centre in the static fields of LightingBufferBase, so a callback must use polyOffset
 * and polyOffset2 before the walk moves on. Location, size and offset are those of the rectangle
 * map.
 */
#include "lighting/tilemap/lighting_buffer_ste.h"

#include "engine/core/transform.h"
#include "engine/render/gl.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "lighting/buffer/lighting_buffer_2d.h"
#include "lighting/buffer/lighting_buffer_base.h"
#include "lighting/debug/lighting_debug.h"
#include "lighting/graphics/lighting_graphics.h"
#include "lighting/shadow/lighting_buffer_shadow.h"
#include "lighting/source/lighting_source_2d.h"
#include "lighting/tilemap/lighting_buffer_tilemap_rectangle.h"
#include "lighting/tilemap/lighting_tilemap_collider_2d.h"
#include "lighting/tilemap/tile_mesh.h"

namespace {

using Base = LightingBufferBase;
using Rectangle = LightingBufferTilemapRectangle;
using MapType = LightingTilemapCollider2D::MapType;
using ColliderType = LightingTilemapCollider2D::ColliderType;
using MaskType = LightingTilemapCollider2D::MaskType;

// The tile list of an external-editor map that has both its cells and its list, placed for the
// buffer's light; none otherwise.
RectangleMap* Tiles(LightingBuffer2D& buffer, LightingTilemapCollider2D& id) {
  if (id.mapType != MapType::SuperTilemapEditor || !id.map || !id.rectangleMap || !buffer.lightSource) return nullptr;
  // Placing comes last, so a map lacking its cells or its list, or a buffer without a light, never
  // gets as far as setting up a location.
  if (!Rectangle::SetupLocation(buffer, id)) return nullptr;
  return id.rectangleMap.get();
}

// Calls work(tile) for every tile within reach of the light, with its light-relative centre in
// polyOffset and polyOffset2.
template <class Work>
void ForEachInReach(LightingBuffer2D& buffer, RectangleMap& map, Work work) {
  const engine::Vector3 light = buffer.lightSource->transform()->position();
  const engine::Vector2 L{light.x, light.y};
  const float size = buffer.lightSource->lightSize;
  auto visit = [&](RectangleTile& t) {
    if (!t.tile) return;
    Rectangle::CellPosition(t.position.x, t.position.y);
    // A true result means the tile is skipped. The test compares with the light's world position
    // L, so it must come before the offset below makes the centre light-relative.
    if (t.tile->InRange(Base::polyOffset2, L, size + 2)) {
      ++LightingDebug::culled;
      return;
    }
    Base::polyOffset.Inc(Base::offset);
    Base::polyOffset2 = Base::polyOffset.ToVector2();
    work(t);
  };
  const TileCellIndex& index = map.CellIndex();
  if (!index.indexed()) {
    for (RectangleTile& t : map.mapTiles) visit(t);
    return;
  }
  // Cell centres are affine in the cell: the block whose centres lie within the reach.
  Rectangle::CellPosition(0, 0);
  const Vector2D c0 = Base::polyOffset;
  Rectangle::CellPosition(1, 1);
  // Going one cell along both axes at once gives the x step and the y step from a single pair of
  // centres.
  const Vector2D step = Base::polyOffset - c0;
  const double reach = size + 4.0;
  // With c0.x = 0.5, step.x = 1, the light at x = 10 and size 5, reach is 9 and the column bounds
  // are -0.5 and 19.5. The extra cell on each side, and the 4 in reach against the 2 in the tile
  // test, keep the block generous and leave the final choice to visit.
  const TileCellIndex::Block block = TileCellIndex::Cover(
      (L.x - reach - c0.x) / step.x - 1, (L.x + reach - c0.x) / step.x + 1, (L.y - reach - c0.y) / step.y - 1,
      (L.y + reach - c0.y) / step.y + 1);
  const std::size_t visited = index.ForEachInBlock(block, [&](std::size_t i) { visit(map.mapTiles[i]); });
  // Only tiles outside the block are added here, as visit counts its own rejections: with 1000
  // tiles and 80 visited, 920 are added.
  LightingDebug::culled += static_cast<int>(map.mapTiles.size() - visited);
}

}  // namespace

bool LightingBufferSTE::SetupLocation(LightingBuffer2D& buffer, LightingTilemapCollider2D& id) {
  return Rectangle::SetupLocation(buffer, id);
}

int LightingBufferSTE::LightTilemapSize(LightingTilemapCollider2D& id, LightingBuffer2D& buffer) {
  return Rectangle::LightTilemapSize(id, buffer);
}

void LightingBufferSTE::LightTilemapOffset(LightingTilemapCollider2D& id, LightingBuffer2D& buffer) {
  Rectangle::LightTilemapOffset(id, buffer);
}

void LightingBufferSTE::Shadow(LightingBuffer2D& buffer, LightingTilemapCollider2D& id, float lightSizeSquared,
                               float z) {
  if (id.colliderType != ColliderType::Tile) return;
  RectangleMap* map = Tiles(buffer, id);
  if (!map) return;
  Base::scale = Rectangle::WorldScale(id);
  ForEachInReach(buffer, *map, [&](RectangleTile& t) {
    Base::polygons = t.tile->GetPolygons(id);
    if (!Base::polygons || Base::polygons->empty()) return;
    Base::polygonPairs = &t.tile->GetPairs(id);
    LightingBufferShadow::Draw(buffer, *Base::polygons, *Base::polygonPairs, lightSizeSquared, z, Base::polyOffset,
                               Base::scale);
  });
}

void LightingBufferSTE::MaskShape(LightingBuffer2D& buffer, LightingTilemapCollider2D& id, float z) {
  const bool custom = id.maskType == MaskType::SpriteCustomPhysicsShape;
  if (id.maskType != MaskType::Tile && !custom) return;
  RectangleMap* map = Tiles(buffer, id);
  if (!map) return;
  const engine::Vector2 S = Rectangle::WorldScale(id);
  // Custom shapes take the world scale alone, while the shared mesh is also stretched to the cell:
  // cell size 0.5 at world scale 2 gives 1.
  Base::scale2D = custom ? Vector2D(S.x, S.y) : Vector2D(id.cellSize.x * S.x, id.cellSize.y * S.y);
  Base::tileMesh = custom ? nullptr : LightingTile::GetStaticTileMesh(id);
  engine::GL::Color({1, 1, 1, 1});
  ForEachInReach(buffer, *map, [&](RectangleTile& t) {
    // Custom meshes are fetched per tile; a tile without one is left out and not counted.
    if (custom) Base::tileMesh = t.tile->GetTileDynamicMesh();
    if (!Base::tileMesh) return;
    TileMesh::Draw(*Base::tileMesh, Base::polyOffset2, z, Base::scale2D);
    ++LightingDebug::maskGenerations;
  });
}

void LightingBufferSTE::WithoutAtlas::MaskSprite(LightingBuffer2D& buffer, LightingTilemapCollider2D& id,
                                                 engine::Material* materialA, float z) {
  if (id.maskType != MaskType::Sprite || !materialA) return;
  RectangleMap* map = Tiles(buffer, id);
  if (!map || !map->tilesetTexture) return;
  Base::scale = Rectangle::WorldScale(id);
  // Each tile covers its cell, as its shadow and its shape mask do.
  const engine::Vector2 halfSize{id.cellSize.x * Base::scale.x * 0.5f, id.cellSize.y * Base::scale.y * 0.5f};
  // The tiles share one texture, so it is set once for the whole walk, and t.uv picks each tile's
  // part of it.
  materialA->mainTexture = map->tilesetTexture;
  ForEachInReach(buffer, *map, [&](RectangleTile& t) {
    LightingGraphics::WithoutAtlas::DrawTextureRect(*materialA, Base::polyOffset2, halfSize, 0, t.uv, z);
    ++LightingDebug::maskGenerations;
  });
  materialA->mainTexture = nullptr;
}
