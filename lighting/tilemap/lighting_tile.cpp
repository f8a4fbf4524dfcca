/*
 * Derives a tile's shadow polygons, edge lists and mask meshes on demand and keeps them in the
 * tile, in a geometry record shared through the map, or in one static mesh. GetPairs goes through
 * GetPolygons, which for custom shapes goes through GetShapePolygons. GetTileDynamicMesh starts no
 * lookup itself, so it yields null until GetShapePolygons has found an outline.
 */
#include "lighting/tilemap/lighting_tile.h"

#include <cmath>

#include "engine/render/sprite.h"
#include "lighting/tilemap/lighting_tilemap_collider_2d.h"

namespace {

using MapType = LightingTilemapCollider2D::MapType;

const std::shared_ptr<const Polygon2DPtrList>& EmptyPolygons() {
  static const auto empty = std::make_shared<const Polygon2DPtrList>();
  return empty;
}

const Pair2DListList& EmptyPairs() {
  // GetPairs returns a reference, so its empty case needs a list that outlives the call.
  static const Pair2DListList empty;
  return empty;
}

// One closed edge list per polygon.
std::shared_ptr<const Pair2DListList> MakePairs(const Polygon2DPtrList& polygons) {
  auto pairs = std::make_shared<Pair2DListList>();
  pairs->reserve(polygons.size());
  for (const Polygon2DPtr& polygon : polygons) pairs->push_back(Pair2D::GetList(polygon->pointsList, true));
  return pairs;
}

}  // namespace

bool LightingTile::InRange(engine::Vector2 pos, engine::Vector2 sourcePos, float sourceSize) {
  const float dx = pos.x - sourcePos.x, dy = pos.y - sourcePos.y;
  // With a sourceSize of 12 the limit is 14: a tile at exactly 14 is still drawn. A NaN distance
  // compares false and also counts as within reach.
  return std::sqrt(dx * dx + dy * dy) > sourceSize + 2;
}

const Polygon2DPtrList& LightingTile::GetShapePolygons() {
  if (shapePolygons) return *shapePolygons;
  // Set before the early returns, so that each of them has a list to refer to.
  shapePolygons = EmptyPolygons();
  if (!originalSprite) return *shapePolygons;
  if (!customPhysicsShape) customPhysicsShape = CustomPhysicsShapeManager::RequesCustomShape(originalSprite);
  if (!customPhysicsShape) return *shapePolygons;
  // The list lives in the shape record, which the tile keeps.
  shapePolygons = std::shared_ptr<const Polygon2DPtrList>(customPhysicsShape, &customPhysicsShape->Get());
  return *shapePolygons;
}

const Polygon2DPtrList* LightingTile::GetPolygons(LightingTilemapCollider2D& tilemap) {
  if (geometry) return geometry->polygons.get();
  if (tilemap.colliderType == LightingTilemapCollider2D::ColliderType::SpriteCustomPhysicsShape) {
    if (GetShapePolygons().empty()) return nullptr;  // nothing cached: asked again next time
    geometry = tilemap.ShapeGeometry(*originalSprite);
    // The first tile to use this record lends it its outline; later tiles find it filled.
    if (!geometry->polygons) geometry->polygons = shapePolygons;
  } else {
    geometry = tilemap.CellGeometry();
  }
  return geometry->polygons.get();
}

const Pair2DListList& LightingTile::GetPairs(LightingTilemapCollider2D& tilemap) {
  const Polygon2DPtrList* polygons = GetPolygons(tilemap);
  if (!polygons) return EmptyPairs();
  // A non-null list means GetPolygons has set geometry. The pairs go into the shared record, in
  // polygon order, so entry i belongs to polygon i.
  if (!geometry->pairs) geometry->pairs = MakePairs(*polygons);
  return *geometry->pairs;
}

const MeshObject* LightingTile::GetTileDynamicMesh() {
  if (shapeMesh) return shapeMesh.get();
  if (shapePolygons && !shapePolygons->empty() && customPhysicsShape) shapeMesh = customPhysicsShape->GetMesh();
  return shapeMesh.get();
}

const MeshObject* LightingTile::GetStaticTileMesh(const LightingTilemapCollider2D& tilemap) {
  if (staticTileMesh) return staticTileMesh.get();
  auto mesh = std::make_shared<MeshObject>();
  switch (tilemap.mapType) {
    case MapType::TilemapRectangle:
    case MapType::SuperTilemapEditor:
      // 0.51, not 0.5: neighbouring tiles overlap slightly.
      mesh->vertices = {{-0.51f, -0.51f, 0}, {0.51f, -0.51f, 0}, {0.51f, 0.51f, 0}, {-0.51f, 0.51f, 0}};
      break;
    case MapType::TilemapIsometric:
      // The origin is the diamond's bottom corner. Scaled by twice the cell height, a cell 0.5
      // high gets a diamond 0.51 high.
      mesh->vertices = {{0, 0.51f, 0}, {0.51f, 0.255f, 0}, {0, 0, 0}, {-0.51f, 0.255f, 0}};
      break;
    case MapType::TilemapHexagon:
      break;  // no vertices: the drawers skip its triangles
  }
  mesh->uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  mesh->triangles = {0, 1, 2, 2, 3, 0};
  staticTileMesh = std::move(mesh);
  return staticTileMesh.get();
}
