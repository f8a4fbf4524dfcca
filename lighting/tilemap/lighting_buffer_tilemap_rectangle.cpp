#include "lighting/tilemap/lighting_buffer_tilemap_rectangle.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/transform.h"
#include "engine/render/gl.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "lighting/buffer/collider_depth_list.h"
#include "lighting/buffer/lighting_buffer_2d.h"
#include "lighting/buffer/lighting_buffer_base.h"
#include "lighting/debug/lighting_debug.h"
#include "lighting/geometry/math2d.h"
#include "lighting/graphics/lighting_graphics.h"
#include "lighting/graphics/max2d_matrix.h"
#include "lighting/shadow/lighting_buffer_shadow.h"
#include "lighting/source/lighting_source_2d.h"
#include "lighting/tilemap/lighting_buffer_tile.h"
#include "lighting/tilemap/lighting_tilemap_collider_2d.h"

namespace {

using Base = LightingBufferBase;
using Map = LightingTilemapCollider2D;

// Where the map and the light stand for the current pass.
struct Placement {
  float cw = 1, cp = 1;           // the map's tilt shrinks cells along x by cw, along y by cp
  engine::Vector2 lossy{1, 1};    // the map object's world scale
  engine::Vector2 local{1, 1};    // its local scale
  engine::Vector2 position{0, 0}; // T, the map object's world position
  engine::Vector2 light{0, 0};    // L
  float lightSize = 0;
};

Placement placement;  // of the last SetupLocation

Placement Place(const Map& id, const LightingSource2D& light) {
  const engine::Transform& t = *id.transform();
  const engine::Vector3 angles = Math2D::GetPitchYawRollRad(t.rotation());
  const engine::Vector3 lossy = t.lossyScale(), local = t.localScale(), position = t.position();
  const engine::Vector3 l = light.transform()->position();
  Placement p;
  p.cw = std::sin(angles.y + 1.5707964f);
  p.cp = std::sin(angles.x + 1.5707964f);
  p.lossy = {lossy.x, lossy.y};
  p.local = {local.x, local.y};
  p.position = {position.x, position.y};
  p.light = {l.x, l.y};
  p.lightSize = light.lightSize;
  return p;
}

// Whether every cell step the passes divide by has a size.
bool Usable(const Map& id, const Placement& p) {
  const float steps[] = {p.cw * (id.cellSize.x * p.lossy.x), p.cp * (id.cellSize.y * p.lossy.y),
                         p.cp * (id.cellSize.y * p.local.y)};
  return std::all_of(std::begin(steps), std::end(steps),
                     [](float s) { return std::isfinite(s) && std::fabs(s) > 1e-6f; });
}

// Cells per world unit along x and y, each division on its own as the placement is defined.
float CellsPerUnitX(const Map& id, const Placement& p) { return 1.0f / id.cellSize.x / p.lossy.x / p.cw; }
float CellsPerUnitY(const Map& id, const Placement& p, float scaleY) { return 1.0f / id.cellSize.y / scaleY / p.cp; }

// A cell count in the range a walk can take.
int ToCells(float v) {
  constexpr float limit = 1 << 30;
  if (!(v > -limit)) return -(1 << 30);
  if (!(v < limit)) return 1 << 30;
  return static_cast<int>(v);
}

// The lower-left offset of an external-editor map: its list is centred on the area.
engine::Vector2 CentreShift(const Map& id) {
  if (id.mapType != Map::MapType::SuperTilemapEditor) return {0, 0};
  return {static_cast<float>(id.area.size.x / 2), static_cast<float>(id.area.size.y / 2)};
}

// The block of cells around the light, clamped to the map.
struct Block {
  std::int64_t x0, x1, y0, y1;  // half-open
};

Block LightBlock(const Map::CellArray& map) {
  const std::int64_t size = Base::sizeInt, nx = Base::newPositionIntX, ny = Base::newPositionIntY;
  return {std::max<std::int64_t>(0, nx - size), std::min(map.width(), nx + size),
          std::max<std::int64_t>(0, ny - size), std::min(map.height(), ny + size)};
}

// Calls work(tile, x, y) for each tile of the block (with a sprite when needSprite).
template <class Work>
void Walk(const Map& id, bool needSprite, Work&& work) {
  const Map::CellArray& map = *id.map;
  const Block b = LightBlock(map);
  for (std::int64_t x = b.x0; x < b.x1; ++x) {
    for (std::int64_t y = b.y0; y < b.y1; ++y) {
      LightingTile* tile = map.Get(x, y);
      if (!tile || (needSprite && !tile->originalSprite)) continue;
      Base::tile = tile;
      work(*tile, x, y);
    }
  }
}

// Places the cell and tests its reach: a tile farther than lightSize + 4 is counted as culled.
bool InReach(std::int64_t x, std::int64_t y, float sourceSize) {
  LightingBufferTilemapRectangle::CellPosition(static_cast<double>(x), static_cast<double>(y));
  if (LightingTile::InRange(Base::polyOffset2, placement.light, sourceSize)) {
    ++LightingDebug::culled;
    return false;
  }
  return true;
}

// The placed cell, relative to the light.
void MakeRelative() {
  Base::polyOffset.Inc(Base::offset);
  Base::polyOffset2 = Base::polyOffset.ToVector2();
}

// Whether the three neighbours between the tile and the light hold tiles: their shadows then
// cover this tile's. Only well inside the map, and never for a tile level with the light.
bool Covered(const Map& id, std::int64_t x, std::int64_t y) {
  if (x < 2 || y < 2 || x + 1 >= id.area.size.x || y + 1 >= id.area.size.y) return false;
  const engine::Vector2 p = Base::polyOffset2, l = placement.light;
  if (p.x == l.x || p.y == l.y || std::isnan(p.x) || std::isnan(p.y)) return false;
  // One cell towards the light; a mirrored map counts its cells the other way.
  const int dx = (p.x > l.x) == (Base::posScale.x > 0) ? -1 : 1;
  const int dy = (p.y > l.y) == (Base::posScale.y > 0) ? -1 : 1;
  const Map::CellArray& map = *id.map;
  return map.Get(x + dx, y) && map.Get(x, y + dy) && map.Get(x + dx, y + dy);
}

bool HasMap(const Map& id) { return id.mapType == Map::MapType::TilemapRectangle && id.map; }

const LayerSetting* FirstLayer(const LightingBuffer2D& buffer) {
  const auto& layers = buffer.lightSource->layerSetting;
  return layers.empty() || !layers[0] ? nullptr : &*layers[0];
}

}  // namespace

engine::Vector2 LightingBufferTilemapRectangle::WorldScale(const LightingTilemapCollider2D& id) {
  const engine::Vector3 s = id.transform()->lossyScale();
  return {s.x, s.y};
}

int LightingBufferTilemapRectangle::LightTilemapSize(LightingTilemapCollider2D& id, LightingBuffer2D& buffer) {
  const Placement p = Place(id, *buffer.lightSource);
  // The y term takes the local scale, the x term the world scale. A mirrored map reaches as far.
  // Rounded up: a reach of 1.75 cells needs 2, or a light smaller than a cell walks no cell.
  const float cells = std::max(std::fabs(CellsPerUnitX(id, p)), std::fabs(CellsPerUnitY(id, p, p.local.y)));
  return ToCells(std::ceil(cells * (p.lightSize + 1)));
}

void LightingBufferTilemapRectangle::LightTilemapOffset(LightingTilemapCollider2D& id, LightingBuffer2D& buffer) {
  const Placement p = Place(id, *buffer.lightSource);
  const engine::Vector2 shift = CentreShift(id);
  const float gx = id.mapType == Map::MapType::SuperTilemapEditor ? shift.x : 1;
  const float gy = id.mapType == Map::MapType::SuperTilemapEditor ? shift.y : 1;
  // The cell under the light, measured from the map object's position in cells of the map.
  const float x = (p.light.x - p.position.x) * CellsPerUnitX(id, p) +
                  (((0.0f - static_cast<float>(id.area.position.x)) - id.cellAnchor.x) + gx);
  const float y = (p.light.y - p.position.y) * CellsPerUnitY(id, p, p.lossy.y) +
                  (((0.0f - static_cast<float>(id.area.position.y)) - id.cellAnchor.y) + gy);
  Base::newPositionIntX = ToCells(x);
  Base::newPositionIntY = ToCells(y);
}

bool LightingBufferTilemapRectangle::SetupLocation(LightingBuffer2D& buffer, LightingTilemapCollider2D& id) {
  if (!buffer.lightSource) return false;
  placement = Place(id, *buffer.lightSource);
  if (!Usable(id, placement)) {
    id.WarnScaleOnce();
    return false;
  }
  Base::sizeInt = LightTilemapSize(id, buffer);
  LightTilemapOffset(id, buffer);
  Base::offset = {-static_cast<double>(placement.light.x), -static_cast<double>(placement.light.y)};
  const engine::Vector2 shift = CentreShift(id);
  Base::tilemapOffset = {id.cellAnchor.x + static_cast<float>(id.area.position.x) - shift.x,
                         id.cellAnchor.y + static_cast<float>(id.area.position.y) - shift.y};
  Base::posScale = {placement.cw * (id.cellSize.x * placement.lossy.x),
                    placement.cp * (id.cellSize.y * placement.lossy.y)};
  return true;
}

void LightingBufferTilemapRectangle::CellPosition(double x, double y) {
  Base::polyOffset = {placement.position.x + (Base::tilemapOffset.x + x) * Base::posScale.x,
                      placement.position.y + (Base::tilemapOffset.y + y) * Base::posScale.y};
  Base::polyOffset2 = Base::polyOffset.ToVector2();
}

void LightingBufferTilemapRectangle::Shadow(LightingBuffer2D& buffer, LightingTilemapCollider2D& id,
                                            float lightSizeSquared, float z) {
  using Type = Map::ColliderType;
  if (!HasMap(id) || (id.colliderType != Type::Tile && id.colliderType != Type::SpriteCustomPhysicsShape)) return;
  if (!SetupLocation(buffer, id)) return;
  Base::scale = WorldScale(id);
  Walk(id, false, [&](LightingTile& tile, std::int64_t x, std::int64_t y) {
    const Polygon2DPtrList* polygons = tile.GetPolygons(id);
    if (!polygons || polygons->empty()) return;
    if (!InReach(x, y, placement.lightSize + 2) || Covered(id, x, y)) return;
    MakeRelative();
    Base::polygons = polygons;
    Base::polygonPairs = &tile.GetPairs(id);
    LightingBufferShadow::Draw(buffer, *polygons, *Base::polygonPairs, lightSizeSquared, z, Base::polyOffset,
                               Base::scale);
  });
}

void LightingBufferTilemapRectangle::MaskShape(LightingBuffer2D& buffer, LightingTilemapCollider2D& id, float z) {
  using Type = Map::MaskType;
  if (!HasMap(id) || (id.maskType != Type::Tile && id.maskType != Type::SpriteCustomPhysicsShape)) return;
  if (!SetupLocation(buffer, id)) return;
  const bool shape = id.maskType == Type::SpriteCustomPhysicsShape;
  const engine::Vector2 s = WorldScale(id);
  Base::scale2D = shape ? Vector2D(s) : Vector2D(id.cellSize.x * s.x, id.cellSize.y * s.y);
  Base::tileMesh = shape ? nullptr : LightingTile::GetStaticTileMesh(id);
  engine::GL::Color(engine::Color{1, 1, 1, 1});
  Walk(id, false, [&](LightingTile& tile, std::int64_t x, std::int64_t y) {
    if (shape) Base::tileMesh = tile.GetTileDynamicMesh();
    if (!Base::tileMesh || !InReach(x, y, placement.lightSize + 2)) return;
    MakeRelative();
    const MeshObject& mesh = *Base::tileMesh;
    const std::size_t count = mesh.vertices.size();
    for (std::size_t i = 0; i + 2 < mesh.triangles.size(); i += 3) {
      const std::size_t a = mesh.triangles[i], b = mesh.triangles[i + 1], c = mesh.triangles[i + 2];
      if (a >= count || b >= count || c >= count) continue;
      const engine::Vector3 &va = mesh.vertices[a], &vb = mesh.vertices[b], &vc = mesh.vertices[c];
      Max2DMatrix::DrawTriangle(engine::Vector2{va.x, va.y}, engine::Vector2{vb.x, vb.y}, engine::Vector2{vc.x, vc.y},
                                Base::polyOffset2, z, Base::scale2D);
    }
    ++LightingDebug::maskGenerations;
  });
}

void LightingBufferTilemapRectangle::WithAtlas::MaskSprite(LightingBuffer2D& buffer, LightingTilemapCollider2D& id,
                                                           float z) {
  if (!HasMap(id) || id.maskType != Map::MaskType::Sprite) return;
  const LayerSetting* layer = FirstLayer(buffer);
  if (!layer || !SetupLocation(buffer, id)) return;
  Base::scale = WorldScale(id);
  Walk(id, true, [&](LightingTile& tile, std::int64_t x, std::int64_t y) {
    if (!InReach(x, y, placement.lightSize + 2)) return;
    MakeRelative();
    if (!LightingBufferTile::AtlasSprite(buffer, tile, Base::polyOffset2, Base::scale, nullptr)) return;
    LightingBufferTile::SetSprite(tile.atlasSprite);
    LightingGraphics::WithAtlas::DrawSprite(Base::spriteRenderer, *layer, id.maskMode, Base::polyOffset2, Base::scale,
                                            0, z);
    ++LightingDebug::maskGenerations;
  });
}

void LightingBufferTilemapRectangle::WithoutAtlas::MaskSprite(LightingBuffer2D& buffer, LightingTilemapCollider2D& id,
                                                              engine::Material* materialA, engine::Material* materialB,
                                                              float z) {
  if (!HasMap(id) || id.maskType != Map::MaskType::Sprite) return;
  const LayerSetting* layer = FirstLayer(buffer);
  if (!SetupLocation(buffer, id)) return;
  const bool below = layer && layer->effect == LightingLayerEffect::InvisibleBellow;
  Base::scale = WorldScale(id);
  Walk(id, true, [&](LightingTile& tile, std::int64_t x, std::int64_t y) {
    if (!InReach(x, y, placement.lightSize + 2)) return;
    MakeRelative();
    const bool hidden = id.maskMode == LightingMaskMode::Invisible || (below && Base::polyOffset2.y < 0);
    engine::Material* material = hidden ? materialB : materialA;
    if (!material) return;
    LightingBufferTile::SetSprite(tile.originalSprite);
    material->mainTexture = tile.originalSprite->texture();
    LightingGraphics::WithoutAtlas::DrawSprite(*material, Base::spriteRenderer, Base::polyOffset2, Base::scale, 0, z);
    material->mainTexture = nullptr;
    ++LightingDebug::maskGenerations;
  });
}

void LightingBufferTilemapRectangle::SortTiles(LightingBuffer2D& buffer, LightingTilemapCollider2D& id,
                                               const LayerSetting& layer, ColliderDepthList& list) {
  if (!HasMap(id)) return;
  const int layerID = layer.GetLayerID();
  if (static_cast<int>(id.lightingCollisionLayer) != layerID && static_cast<int>(id.lightingMaskLayer) != layerID)
    return;
  if (!SetupLocation(buffer, id)) return;
  const bool yAxis = layer.renderingOrder == LightingLayerOrder::YAxis;
  Walk(id, true, [&](LightingTile& tile, std::int64_t x, std::int64_t y) {
    // Sorted tiles are culled nearer: at half the light size + 4.
    if (!InReach(x, y, placement.lightSize * 0.5f + 2)) return;
    MakeRelative();
    const Vector2D& p = Base::polyOffset;
    const double key = yAxis ? placement.light.y - p.y : -std::hypot(p.x, p.y);
    list.Add(&id, &tile, static_cast<float>(key), p);
  });
}
