/*
 * Copies a rectangle tile map into cells of its own and keeps the geometry and edge lists that are
 * derived from the map. Enabling lists the map, reads it and then makes the lights redraw;
 * disabling only unlists it and makes them redraw. A reading drops the shared geometry, takes the
 * grid values, fixes the area, fills the cells and, for the Collider type, takes the collider's
 * outlines in world units. Cell outlines, per-sprite geometry and edge lists wait until they are
 * first asked for.
 */
#include "lighting/tilemap/lighting_tilemap_collider_2d.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider2d.h"
#include "engine/render/sprite.h"
#include "engine/tilemap/grid.h"
#include "engine/tilemap/tilemap.h"
#include "engine/tilemap/tilemap_collider2d.h"
#include "lighting/source/lighting_source_2d.h"

LightingTilemapCollider2D::CellArray::CellArray(std::int64_t width, std::int64_t height)
    : width_(width), height_(height), cells_(static_cast<std::size_t>(width * height)) {}

// A tile outside the array is dropped and destroyed with the argument, and one already in the cell
// is replaced. In an array 10 wide, cell (3, 2) is element 2 × 10 + 3 = 23.
void LightingTilemapCollider2D::CellArray::Set(std::int64_t x, std::int64_t y, std::unique_ptr<LightingTile> tile) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  cells_[static_cast<std::size_t>(y * width_ + x)] = std::move(tile);
}

// The list is a local static, so it exists from the first call on, whatever order other static
// objects are built in.
std::vector<LightingTilemapCollider2D*>& LightingTilemapCollider2D::Registry() {
  static std::vector<LightingTilemapCollider2D*> list;
  return list;
}

const std::vector<LightingTilemapCollider2D*>& LightingTilemapCollider2D::GetList() { return Registry(); }

void LightingTilemapCollider2D::OnEnable() {
  InstallRoutines();
  Registry().push_back(this);
  Initialize();
  // Comes after Initialize, so that a redraw finds the new tiles.
  ForceLightsUpdate();
}

void LightingTilemapCollider2D::OnDisable() {
  // Only the listing ends here: the cells and geometry stay until the next reading.
  std::erase(Registry(), this);
  ForceLightsUpdate();
}

void LightingTilemapCollider2D::ForceLightsUpdate() {
  for (LightingSource2D* light : LightingSource2D::GetList()) light->movement.ForceUpdate();
}

void LightingTilemapCollider2D::Initialize() {
  // The tiles of the last reading go, with the geometry they shared.
  cellGeometry_.reset();
  // Tiles share ownership of their geometry, so one that outlives this keeps a valid copy; only
  // the map's own references go.
  shapeGeometry_.clear();
  switch (mapType) {
    case MapType::TilemapRectangle:
      InitializeTilemapRectangle();
      break;
    case MapType::TilemapIsometric:
      InitializeTilemapIsometric();
      break;
    case MapType::TilemapHexagon:
      break;
    case MapType::SuperTilemapEditor:
      InitializeSuperTilemapEditor();
      break;
  }
}

bool LightingTilemapCollider2D::SetArea(int xMin, int yMin, int sizeX, int sizeY) {
  // The array covers the bounds only, wherever they lie: its cell (0, 0) is the bounds' minimum.
  const std::int64_t width = std::max(sizeX, 0), height = std::max(sizeY, 0);
  // Dividing avoids a product that could overflow, and the height test keeps the division from
  // dividing by zero. With maxCells at 4194304 and a height of 1000, the widest area accepted is
  // 4194 cells.
  if (height > 0 && width > maxCells / height) {
    engine::Debug::LogError("Lighting 2D Error: Lighting Tilemap Collider area of " + std::to_string(width) + " x " +
                                std::to_string(height) + " cells is too large (at most " + std::to_string(maxCells) +
                                " cells); the map is not lit",
                            this);
    area = {};
    return false;
  }
  area.position = {xMin, yMin, 0};
  area.size = {width, height, 1};
  return true;
}

engine::Tilemap* LightingTilemapCollider2D::ReadGrid() {
  engine::Tilemap* tilemap = GetComponent<engine::Tilemap>();
  tilemap2D = tilemap;
  if (!tilemap) return nullptr;
  const engine::Grid* grid = tilemap->layoutGrid();
  if (!grid) {
    engine::Debug::LogError("Lighting 2D Error: Lighting Tilemap Collider is missing Grid", this);
  } else {
    cellSize = {grid->cellSize().x, grid->cellSize().y};
    cellGap = {grid->cellGap().x, grid->cellGap().y};
  }
  const engine::Vector3 anchor = tilemap->tileAnchor();
  cellAnchor = {anchor.x, anchor.y};
  return tilemap;
}

void LightingTilemapCollider2D::InitializeTilemapRectangle() {
  engine::Tilemap* tilemap = ReadGrid();
  if (!tilemap) return;
  const engine::BoundsInt bounds = tilemap->cellBounds();
  // Dropped before the area is tested, so a refused area leaves no map instead of the old cells
  // with an empty area.
  map.reset();
  if (SetArea(bounds.xMin(), bounds.yMin(), bounds.size.x, bounds.size.y)) {
    map = std::make_unique<CellArray>(area.size.x, area.size.y);
  }
  if (const engine::Collider2D* collider = GetComponent<engine::Collider2D>()) colliderOffset = collider->offset();
  // ReadGrid has just set the anchor afresh, so reading the map again does not add the offset
  // twice: an anchor of 0.5 with an offset of 0.25 gives 0.75 each time.
  cellAnchor.x += colliderOffset.x;
  cellAnchor.y += colliderOffset.y;
  // Only layer z = 0 is read.
  if (map && bounds.zMin() <= 0 && 0 < bounds.zMax()) {
    engine::TileData data;
    for (int y = bounds.yMin(); y < bounds.yMax(); ++y) {
      for (int x = bounds.xMin(); x < bounds.xMax(); ++x) {
        // Reset for each cell, so that nothing from the previous tile carries over.
        data = engine::TileData{};
        if (!tilemap->GetTileData({x, y, 0}, data)) continue;
        auto tile = std::make_unique<LightingTile>();
        tile->originalSprite = data.sprite;
        tile->GetShapePolygons();  // custom shapes are fetched now, not while drawing
        // Cell indices count from the bounds' minimum: with xMin at -5, the tile at x = -3 goes to
        // column 2.
        map->Set(x - area.position.x, y - area.position.y, std::move(tile));
      }
    }
  }
  // Both lists are emptied whatever the collider type, so outlines of an earlier reading do not
  // survive a change of type.
  edgeColliders.clear();
  polygonColliders.clear();
  if (colliderType == ColliderType::Collider) ReadColliderOutlines();
}

void LightingTilemapCollider2D::ReadColliderOutlines() {
  const engine::TilemapCollider2D* collider = GetComponent<engine::TilemapCollider2D>();
  if (!collider) return;
  const engine::Transform& t = *transform();
  const engine::Vector2 o = collider->offset();
  for (const std::vector<engine::Vector2>& loop : collider->outlines()) {
    auto polygon = std::make_shared<Polygon2D>();
    polygon->pointsList.reserve(loop.size());
    for (engine::Vector2 p : loop) {
      // The offset is added in local space, before the transform, so it turns and scales with the
      // object.
      const engine::Vector3 world = t.TransformPoint({p.x + o.x, p.y + o.y, 0});
      polygon->AddPoint(world.x, world.y);
    }
    polygonColliders.push_back(std::move(polygon));
  }
}

// Built from cellSize and mapType as they stand at the first call, then kept until Initialize
// drops it. Only the polygons are set here; a hexagon map gets an empty list.
const std::shared_ptr<LightingTileGeometry>& LightingTilemapCollider2D::CellGeometry() {
  if (cellGeometry_) return cellGeometry_;
  auto polygons = std::make_shared<Polygon2DPtrList>();
  const engine::Vector2 half{cellSize.x * 0.5f, cellSize.y * 0.5f};
  switch (mapType) {
    case MapType::TilemapRectangle:
    case MapType::SuperTilemapEditor:
      polygons->push_back(Polygon2D::CreateRect(half));
      break;
    case MapType::TilemapIsometric:
      polygons->push_back(Polygon2D::CreateIsometric(half));
      break;
    case MapType::TilemapHexagon:
      break;
  }
  cellGeometry_ = std::make_shared<LightingTileGeometry>();
  cellGeometry_->polygons = std::move(polygons);
  return cellGeometry_;
}

const std::shared_ptr<LightingTileGeometry>& LightingTilemapCollider2D::ShapeGeometry(const engine::Sprite& sprite) {
  // A new id inserts an empty slot, filled on the next line. The reference stays valid when other
  // sprites are added, but not after shapeGeometry_ is cleared.
  std::shared_ptr<LightingTileGeometry>& geometry = shapeGeometry_[sprite.GetInstanceID()];
  if (!geometry) geometry = std::make_shared<LightingTileGeometry>();
  return geometry;
}

void LightingTilemapCollider2D::WarnScaleOnce() {
  if (scaleWarned_) return;
  // Nothing here resets the flag, so reading the map again does not repeat the warning.
  scaleWarned_ = true;
  engine::Debug::LogWarning("Lighting 2D Warning: Lighting Tilemap Collider on \"" + gameObject()->name +
                                "\" has cells of no size in the world; it casts no shadow and gets no mask",
                            this);
}

// The lists are reused while the number of outlines, the address of each outline's first point and
// each outline's point count all match those recorded at the last build.
const Pair2DListList& LightingTilemapCollider2D::ColliderPairs(bool closed) {
  const Polygon2DPtrList& outlines = closed ? polygonColliders : edgeColliders;
  OutlinePairs& cache = closed ? polygonPairs_ : edgePairs_;
  const auto first = [](const Polygon2DPtr& p) { return p && !p->pointsList.empty() ? p->pointsList.front().get() : nullptr; };
  const auto count = [](const Polygon2DPtr& p) { return p ? p->pointsList.size() : 0; };
  // Equal sizes must be established first, as the loop indexes the recorded arrays by outline.
  bool same = cache.pairs.size() == outlines.size();
  for (std::size_t i = 0; same && i < outlines.size(); ++i)
    same = cache.firstPoints[i] == first(outlines[i]) && cache.pointCounts[i] == count(outlines[i]);
  if (same) return cache.pairs;
  cache.firstPoints.clear();
  cache.pointCounts.clear();
  cache.pairs.clear();
  for (const Polygon2DPtr& outline : outlines) {
    cache.firstPoints.push_back(first(outline));
    cache.pointCounts.push_back(count(outline));
    // A null outline still gets an empty edge list, so that entry i of the result belongs to
    // outline i.
    cache.pairs.push_back(outline ? Pair2D::GetList(outline->pointsList, closed) : Pair2DList{});
  }
  return cache.pairs;
}
