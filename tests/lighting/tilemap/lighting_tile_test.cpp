// One tile's cached geometry and reach.
#include <gtest/gtest.h>

#include "tilemap_fixture.h"

namespace tilemap_test {
namespace {

using LightingTileTest = TilemapTest;

TEST_F(LightingTileTest, InRangeMeansFartherThanTheSizePlusTwo) {
  EXPECT_FALSE(LightingTile::InRange({14, 0}, {0, 0}, 12));
  EXPECT_TRUE(LightingTile::InRange({14.001f, 0}, {0, 0}, 12));
  EXPECT_FALSE(LightingTile::InRange({3, 4}, {0, 0}, 3));
  EXPECT_TRUE(LightingTile::InRange({3, 4.01f}, {0, 0}, 3));
}

// The tiles of a Tile map share one cell outline and one edge list, made once.
TEST_F(LightingTileTest, TilesOfAMapShareTheirCellGeometry) {
  Map* id = NewMap(4, {{0, 0}, {1, 0}});
  id->cellSize = {2, 1};
  LightingTile& a = *id->map->Get(0, 0);
  LightingTile& b = *id->map->Get(1, 0);
  const Polygon2DPtrList* polygons = a.GetPolygons(*id);
  ASSERT_TRUE(polygons);
  EXPECT_EQ(b.GetPolygons(*id), polygons);
  EXPECT_EQ(&a.GetPairs(*id), &b.GetPairs(*id));
  ASSERT_EQ(polygons->size(), 1u);
  const Vector2DList& points = (*polygons)[0]->pointsList;
  ASSERT_EQ(points.size(), 4u);
  EXPECT_EQ(*points[0], Vector2D(-1, -0.5));
  EXPECT_EQ(*points[2], Vector2D(1, 0.5));
  ASSERT_EQ(a.GetPairs(*id).size(), 1u);
  EXPECT_EQ(a.GetPairs(*id)[0].size(), 4u) << "closed: the last edge back to the first point";
  // Cached on first use: a later change of the map does not reach the tile.
  id->cellSize = {5, 5};
  EXPECT_EQ(a.GetPolygons(*id), polygons);
}

TEST_F(LightingTileTest, CellOutlinesFollowTheMapType) {
  struct Case {
    Map::MapType type;
    std::size_t polygons;
    Vector2D second;
  };
  for (Case c : {Case{Map::MapType::TilemapIsometric, 1, {0, 0}}, Case{Map::MapType::TilemapHexagon, 0, {}},
                 Case{Map::MapType::SuperTilemapEditor, 1, {0.5, -0.5}}}) {
    SCOPED_TRACE(int(c.type));
    Map* id = NewMap(2, {{0, 0}});
    id->mapType = c.type;
    const Polygon2DPtrList* polygons = id->map->Get(0, 0)->GetPolygons(*id);
    ASSERT_TRUE(polygons);
    ASSERT_EQ(polygons->size(), c.polygons);
    if (c.polygons) {
      EXPECT_EQ(*(*polygons)[0]->pointsList[1], c.second);
    }
    engine::Object::DestroyImmediate(id->gameObject());
  }
}

// A custom-shape map takes the sprite's outlines; a sprite without any gives no polygons and
// nothing is cached, so the tile looks again next time.
TEST_F(LightingTileTest, CustomShapeTilesUseTheSpriteOutlineOrNothing) {
  Map* id = NewMap(2, {{0, 0}, {1, 0}});
  id->colliderType = Map::ColliderType::SpriteCustomPhysicsShape;
  sprite->SetPhysicsShapePixels({});
  LightingTile& tile = *id->map->Get(0, 0);
  EXPECT_EQ(tile.GetPolygons(*id), nullptr);
  EXPECT_TRUE(tile.GetPairs(*id).empty());
  EXPECT_EQ(tile.GetTileDynamicMesh(), nullptr);

  auto outlined = TileSprite();
  outlined->SetPhysicsShapePixels({{{0, 0}, {8, 0}, {4, 8}}});
  LightingTile& other = *id->map->Get(1, 0);
  other.originalSprite = outlined;
  ASSERT_EQ(other.GetShapePolygons().size(), 1u);
  const Polygon2DPtrList* polygons = other.GetPolygons(*id);
  ASSERT_TRUE(polygons);
  EXPECT_EQ(polygons, &other.GetShapePolygons());
  ASSERT_EQ(other.GetPairs(*id).size(), 1u);
  EXPECT_EQ(other.GetPairs(*id)[0].size(), 3u);
  const MeshObject* mesh = other.GetTileDynamicMesh();
  ASSERT_TRUE(mesh);
  EXPECT_EQ(mesh->TriangleCount(), 1);
  EXPECT_EQ(other.GetTileDynamicMesh(), mesh);
  // A tile without sprite has no outline either.
  LightingTile bare;
  EXPECT_TRUE(bare.GetShapePolygons().empty());
  EXPECT_EQ(bare.GetPolygons(*id), nullptr);
}

// One tile mesh serves every map; the first map to ask gives it its shape.
TEST_F(LightingTileTest, TheFirstMapToAskShapesTheSharedTileMesh) {
  Map* isometric = NewMap(1, {});
  isometric->mapType = Map::MapType::TilemapIsometric;
  Map* rectangle = NewMap(1, {});
  const MeshObject* mesh = LightingTile::GetStaticTileMesh(*isometric);
  ASSERT_TRUE(mesh);
  EXPECT_EQ(LightingTile::GetStaticTileMesh(*rectangle), mesh);
  ASSERT_EQ(mesh->vertices.size(), 4u);
  EXPECT_FLOAT_EQ(mesh->vertices[1].x, 0.51f);
  EXPECT_FLOAT_EQ(mesh->vertices[1].y, 0.255f);
  EXPECT_EQ(mesh->triangles, (std::vector<int>{0, 1, 2, 2, 3, 0}));

  LightingTile::ResetStaticTileMesh();
  mesh = LightingTile::GetStaticTileMesh(*rectangle);
  EXPECT_FLOAT_EQ(mesh->vertices[0].x, -0.51f);
  EXPECT_FLOAT_EQ(mesh->vertices[0].y, -0.51f);
  ASSERT_EQ(mesh->uv.size(), 4u);
  EXPECT_EQ(mesh->uv[2], (engine::Vector2{1, 1}));
}

}  // namespace
}  // namespace tilemap_test
