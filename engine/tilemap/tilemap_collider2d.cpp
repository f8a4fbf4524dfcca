/*
 * Turns the filled cells of a Tilemap into closed loops in the map's local space and hands them to
 * physics as collider shapes. TileShapes collects one polygon per Grid cell and one per physics
 * path of a Sprite cell, and MergeOutlines joins them. The loops are a cache keyed by the map's
 * version: outlines() checks Stale and rebuilds before returning them, and BuildShapes copies them
 * with the collider's offset added.
 */
#include "engine/tilemap/tilemap_collider2d.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/render/sprite.h"
#include "engine/tilemap/outline_merge.h"
#include "engine/tilemap/tilemap.h"

namespace engine {

namespace {

// Outline points are snapped to this fraction of a cell, so neighbouring shapes meet exactly.
constexpr float kQuantumPerCell = 1.0f / 4096.0f;

// Every tile's shape, in the map's local space.
std::vector<std::vector<Vector2>> TileShapes(const Tilemap& map, const CellLayout& layout) {
  std::vector<std::vector<Vector2>> shapes;
  BoundsInt b = map.cellBounds();
  TileData data;
  for (int z = b.zMin(); z < b.zMax(); ++z)
    for (int y = b.yMin(); y < b.yMax(); ++y)
      for (int x = b.xMin(); x < b.xMax(); ++x) {
        std::size_t offset = map.StorageOffset({x, y, z});
        // The index test skips empty cells before the tile is asked for its data.
        if (!map.cellIndices()[offset] || !map.GetTileData({x, y, z}, data)) continue;
        if (data.colliderType == TileColliderType::Grid) {
          Vector2 corners[4];
          layout.CellCorners({x, y, z}, corners);
          shapes.emplace_back(std::begin(corners), std::end(corners));
        } else if (data.colliderType == TileColliderType::Sprite && data.sprite) {
          Vector2 anchor = static_cast<Vector2>(layout.CellFractionToLocal({x, y, z}, map.tileAnchor()));
          std::uint8_t flags = map.cellFlags()[offset];
          for (const auto& path : data.sprite->physicsShape()) {
            std::vector<Vector2>& shape = shapes.emplace_back();
            shape.reserve(path.size());
            for (Vector2 p : path) shape.push_back(anchor + TileFlip::Apply(p, flags));
          }
        }
      }
  return shapes;
}

}  // namespace

bool TilemapCollider2D::Stale() const {
  Tilemap* map = GetComponent<Tilemap>();
  // No map counts as version 0, so losing the map also makes the outlines stale. built_ forces the
  // first build when 0 would match the initial builtMapVersion_.
  return !built_ || (map ? map->version() : 0) != builtMapVersion_;
}

void TilemapCollider2D::RebuildOutlines() const {
  outlines_.clear();
  Tilemap* map = GetComponent<Tilemap>();
  builtMapVersion_ = map ? map->version() : 0;
  built_ = true;
  ++outlineVersion_;
  if (!map) return;
  CellLayout layout = map->cellLayout();
  float cell = std::min(layout.cellSize.x, layout.cellSize.y);
  // A flat axis would give a zero quantum, so the larger side steps in. A 1 × 0.5 cell snaps to
  // 0.5 / 4096, about 0.00012 units.
  if (!(cell > 0)) cell = std::max(layout.cellSize.x, layout.cellSize.y);
  outlines_ = MergeOutlines(TileShapes(*map, layout), cell > 0 ? cell * kQuantumPerCell : kQuantumPerCell);
}

const std::vector<std::vector<Vector2>>& TilemapCollider2D::outlines() const {
  if (Stale()) RebuildOutlines();
  return outlines_;
}

void TilemapCollider2D::BuildShapes(std::vector<ColliderShape>& out) const {
  Vector2 o = offset();
  // This call may rebuild the cache; the loop below then reads the same loops.
  out.reserve(out.size() + outlines().size());
  for (const auto& loop : outlines()) {
    ColliderShape& shape = out.emplace_back();
    shape.kind = ColliderShape::Kind::Loop;
    shape.points.reserve(loop.size());
    for (Vector2 p : loop) shape.points.push_back(p + o);
  }
}

void TilemapCollider2D::FixedUpdate() {
  if (Stale()) Rebuild();
}

}  // namespace engine
