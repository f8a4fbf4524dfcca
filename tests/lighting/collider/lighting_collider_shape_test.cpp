/*
 * Checks how a LightingCollider2D turns the geometry on its game object into polygons, edge pairs
 * and mask triangles, and when these are reused or replaced. A typical case builds an object,
 * reads a list, changes the transform, the components or the sprite, marks the shape stale with
 * ResetWorld, ResetLocal or Update, and reads again. Comparing pointers tells the outcomes apart:
 * a move or a flip keeps the same polygon with new coordinates, while another outline or collider
 * gives a new polygon. The read before the change is therefore part of the setup, as it supplies
 * what the later read is compared with.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/edge_collider2d.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "lighting/collider/lighting_collider_2d.h"
#include "lighting/debug/lighting_debug.h"
#include "support/clean_world.h"

namespace {

using namespace engine;

class LightingColliderShapeTest : public ::testing::Test {
 protected:
  void SetUp() override { test_support::ResetWorld(); }
  void TearDown() override { test_support::ResetWorld(); }

  // An object with a box of the given size and a light collider.
  static LightingCollider2D* BoxCaster(Vector2 size, Vector3 position = {}) {
    auto* go = GameObject::Create("Caster");
    go->transform()->SetPosition(position);
    // The size is the full width and height, so {2, 2} puts the corners at ±1 around the position;
    // the expected coordinates below rest on that.
    go->AddComponent<BoxCollider2D>()->SetSize(size);
    return go->AddComponent<LightingCollider2D>();
  }

  // A sprite of 10 × 10 pixels at 10 pixels per unit, pivot at its centre, with the outline given
  // in pixels from its bottom-left corner.
  static std::shared_ptr<Sprite> OutlinedSprite(std::vector<std::vector<Vector2>> outline) {
    auto sprite = Sprite::Create(std::make_shared<Texture2D>(10, 10), {0, 0, 10, 10}, {0.5f, 0.5f}, 10);
    // A pixel p lands at (p - 5) / 10 units from the pivot, so {10, 5} becomes (0.5, 0).
    sprite->SetPhysicsShapePixels(outline);
    return sprite;
  }
};

TEST_F(LightingColliderShapeTest, BoundingDistanceUsesTheLargestLocalScaleOnTheFirstPolygon) {
  LightingCollider2D* caster = BoxCaster({2, 2});
  // The largest scale is negative, so this also shows that its size counts and not its sign: the
  // corner (1, 1) lies √2 from the centre, times |-3| gives about 4.24.
  caster->transform()->SetLocalScale({2, -3, 1});
  EXPECT_NEAR(caster->shape.GetFrustumDistance(*caster->transform()), 3 * std::sqrt(2.0f), 1e-5);
  EXPECT_NEAR(caster->shape.GetFrustumDistanceSet(), std::sqrt(2.0f), 1e-6);  // local, as last computed

  for (ColliderType type : {ColliderType::Mesh, ColliderType::None, ColliderType::SkinnedMesh}) {
    caster->shape.colliderType = type;
    // Read before GetFrustumDistance on purpose: for these types the distance is a fixed 1000 that
    // needs no earlier computation, and the scale of -3 still on the transform does not multiply
    // it.
    EXPECT_EQ(caster->shape.GetFrustumDistanceSet(), 1000);
    EXPECT_EQ(caster->shape.GetFrustumDistance(*caster->transform()), 1000);
    const Polygon2DPtrList* polygons = caster->shape.GetPolygons_World_ColliderType(*caster->transform(), nullptr);
    // Mesh types list their triangles (none here, the object has no mesh); None lists nothing.
    if (type == ColliderType::None) {
      EXPECT_EQ(polygons, nullptr);
    } else {
      ASSERT_NE(polygons, nullptr);
      EXPECT_TRUE(polygons->empty());
    }
  }
}

TEST_F(LightingColliderShapeTest, AMoveRewritesTheSameListsInPlace) {
  LightingCollider2D* caster = BoxCaster({2, 2});
  const Transform& t = *caster->transform();
  const Polygon2DPtrList* before = caster->WorldPolygons();
  const Pair2DListList* pairsBefore = caster->WorldPairs();
  ASSERT_EQ(before->size(), 1u);
  // Taken after both lists exist, so the first build is already counted and further growth would
  // mean new polygons.
  const int fresh = LightingDebug::ShadowColliderTotalGenerationsWorld_collider;

  caster->transform()->SetPosition({5, 7, 0});
  // The test doesn't run Update after the move, so it marks the world lists stale by hand.
  caster->shape.ResetWorld();
  const Polygon2DPtrList* after = caster->shape.GetPolygons_World_ColliderType(t, nullptr);
  EXPECT_EQ(after, before);
  EXPECT_EQ(LightingDebug::ShadowColliderTotalGenerationsWorld_collider, fresh);
  for (const auto& p : after->front()->pointsList) {
    // Corners now lie at x 4 or 6 and y 6 or 8, each exactly 1 from the new centre.
    EXPECT_NEAR(std::fabs(p->x - 5), 1, 1e-6);
    EXPECT_NEAR(std::fabs(p->y - 7), 1, 1e-6);
  }
  const Pair2DListList* pairsAfter = caster->shape.GetPolygons_Pair_World_ColliderType(t, nullptr);
  EXPECT_EQ(pairsAfter, pairsBefore);
  for (const Pair2D& edge : pairsAfter->front()) EXPECT_NEAR(std::fabs(edge.A->x - 5), 1, 1e-6);
}

// Edges are read after a move without asking for the polygons first: they show the new placement.
TEST_F(LightingColliderShapeTest, EdgeListsAskedFirstAfterAMoveShowTheNewPlacement) {
  LightingCollider2D* caster = BoxCaster({2, 2});
  // Fills the edge list at the origin first, so the later read has an old placement to get wrong:
  // stale corners at x ±1 would be 9 or 11 away from 10.
  caster->WorldPairs();
  caster->transform()->SetPosition({10, 0, 0});
  caster->shape.ResetWorld();
  for (const Pair2D& edge : caster->WorldPairs()->front()) EXPECT_NEAR(std::fabs(edge.A->x - 10), 1, 1e-6);
}

TEST_F(LightingColliderShapeTest, OpenChainsHaveOneEdgeFewerThanClosedOutlines) {
  auto* edgeObject = GameObject::Create("Edge");
  // Three points in a chain give two edges; the same three points as a polygon path below give a
  // third edge that joins the last point to the first.
  edgeObject->AddComponent<EdgeCollider2D>()->SetPoints({{0, 0}, {1, 1}, {2, 0}});
  auto* edge = edgeObject->AddComponent<LightingCollider2D>();
  EXPECT_EQ(edge->WorldPairs()->front().size(), 2u);
  EXPECT_TRUE(edge->shape.IsEdgeCollider());

  auto* polygonObject = GameObject::Create("Triangle");
  polygonObject->AddComponent<PolygonCollider2D>()->SetPath(0, {{0, 0}, {1, 1}, {2, 0}});
  auto* triangle = polygonObject->AddComponent<LightingCollider2D>();
  EXPECT_EQ(triangle->WorldPairs()->front().size(), 3u);
  EXPECT_FALSE(triangle->shape.IsEdgeCollider());
}

// The edge flag follows the object: an edge collider swapped for a polygon closes its outline.
TEST_F(LightingColliderShapeTest, AStructuralChangeBuildsNewPolygonsAndEdges) {
  auto* go = GameObject::Create("Changing");
  auto* edgeCollider = go->AddComponent<EdgeCollider2D>();
  edgeCollider->SetPoints({{0, 0}, {1, 1}, {2, 0}});
  auto* caster = go->AddComponent<LightingCollider2D>();
  const Polygon2DPtrList* first = caster->WorldPolygons();
  // Taken out of the list before the change, to be compared with whatever polygon stands at the
  // front afterwards.
  const Polygon2DPtr firstPolygon = first->front();
  ASSERT_EQ(caster->WorldPairs()->front().size(), 2u);

  // The old collider has to be gone at once, before ResetLocal and the next read, so that only the
  // polygon collider is found.
  Object::DestroyImmediate(edgeCollider);
  go->AddComponent<PolygonCollider2D>()->SetPath(0, {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
  // Replacing the collider changes the local outline itself, which is why this resets the local
  // shape and not just the world placement.
  caster->shape.ResetLocal();
  const Polygon2DPtrList* second = caster->WorldPolygons();
  EXPECT_NE(second->front(), firstPolygon);
  EXPECT_EQ(second->front()->pointsList.size(), 4u);
  ASSERT_EQ(caster->WorldPairs()->front().size(), 4u);
  // The closing edge comes first, starting at the last point. Edges hold the polygon's own points,
  // not copies, so rewriting a point in place moves its edges too.
  EXPECT_EQ(caster->WorldPairs()->front()[0].A, second->front()->pointsList.back());  // shared points
}

TEST_F(LightingColliderShapeTest, AFlippedSpriteCastsTheMirrorImageOfItsOutline) {
  auto* go = GameObject::Create("Sprite");
  go->transform()->SetPosition({3, 0, 0});
  auto* renderer = go->AddComponent<SpriteRenderer>();
  renderer->sprite = OutlinedSprite({{{5, 5}, {10, 5}, {10, 10}}});  // local (0,0) (0.5,0) (0.5,0.5)
  auto* caster = go->AddComponent<LightingCollider2D>();
  caster->shape.colliderType = ColliderType::SpriteCustomPhysicsShape;

  const Polygon2DPtr plain = caster->WorldPolygons()->front();
  // Must be checked before the flip, because plain and mirrored turn out to be the same polygon: x
  // is 3 + 0.5 here and 3 - 0.5 afterwards.
  EXPECT_NEAR(plain->pointsList[1]->x, 3.5, 1e-6);
  renderer->flipX = true;
  caster->Update();  // the flip counts as a change
  EXPECT_TRUE(caster->movement.moved);
  const Polygon2DPtr mirrored = caster->WorldPolygons()->front();
  EXPECT_EQ(mirrored, plain);  // same structure: rewritten in place
  EXPECT_NEAR(mirrored->pointsList[1]->x, 2.5, 1e-6);
  EXPECT_NEAR(mirrored->pointsList[2]->x, 2.5, 1e-6);
  // flipX mirrors x alone, so the height of the point stays at 0.5.
  EXPECT_NEAR(mirrored->pointsList[2]->y, 0.5, 1e-6);
}

TEST_F(LightingColliderShapeTest, ASpriteWithAnotherOutlineBuildsNewPolygons) {
  auto* go = GameObject::Create("Sprite");
  auto* renderer = go->AddComponent<SpriteRenderer>();
  renderer->sprite = OutlinedSprite({{{5, 5}, {10, 5}, {10, 10}}});
  auto* caster = go->AddComponent<LightingCollider2D>();
  caster->shape.colliderType = ColliderType::SpriteCustomPhysicsShape;
  const Polygon2DPtr before = caster->WorldPolygons()->front();

  renderer->sprite = OutlinedSprite({{{0, 0}, {10, 0}, {10, 10}, {0, 10}}});
  // No explicit reset here: Update itself has to notice that the renderer shows a different
  // sprite.
  caster->Update();
  const Polygon2DPtr after = caster->WorldPolygons()->front();
  EXPECT_NE(after, before);
  ASSERT_EQ(after->pointsList.size(), 4u);
  // Pixel 0 is 5 pixels left of the pivot, so -5 / 10 = -0.5 with the object at the origin.
  EXPECT_NEAR(after->pointsList[0]->x, -0.5, 1e-6);
  EXPECT_EQ(caster->WorldPairs()->front().size(), 4u);
}

TEST_F(LightingColliderShapeTest, MaskTrianglesFollowTheObjectInPlace) {
  LightingCollider2D* caster = BoxCaster({2, 2});
  caster->shape.maskType = MaskType::Collider;
  const Transform& t = *caster->transform();
  const MeshVertices* before = caster->shape.GetMesh_Vertices_MaskType(t);
  ASSERT_FALSE(before->veclist.empty());
  caster->transform()->SetPosition({4, 0, 0});
  caster->shape.ResetWorld();
  const MeshVertices* after = caster->shape.GetMesh_Vertices_MaskType(t);
  EXPECT_EQ(after, before);
  // Starts far above any vertex, so an empty list would fail the check below instead of passing
  // unnoticed.
  double minX = 1e9;
  for (const MeshVertice& tri : after->veclist) minX = std::min({minX, tri.a.x, tri.b.x, tri.c.x});
  // The box centre is at 4 and its half width is 1, so the leftmost vertex is at 3.
  EXPECT_NEAR(minX, 3, 1e-3);

  caster->shape.maskType = MaskType::Sprite;  // drawn from the sprite, not as triangles
  EXPECT_EQ(caster->shape.GetMesh_Vertices_MaskType(t), nullptr);
}

TEST_F(LightingColliderShapeTest, WithoutGeometryNothingIsCastAndNothingIsRetried) {
  // Opened before the collider is created, so that a message logged at creation or at the first
  // read is caught.
  LogCapture log;
  auto* bare = GameObject::Create("Bare")->AddComponent<LightingCollider2D>();
  EXPECT_TRUE(bare->WorldPolygons()->empty());
  EXPECT_TRUE(log.Contains("Diziva2D: LightingCollider2D object is missing Collider2D Component"));
  bare->shape.maskType = MaskType::Collider;
  // No geometry gives an empty list, whereas a mask type that isn't drawn as triangles gives null,
  // as in the test above; callers have to handle both.
  EXPECT_TRUE(bare->shape.GetMesh_Vertices_MaskType(*bare->transform())->veclist.empty());

  // A sprite-outline source without a sprite is empty.
  bare->shape.colliderType = ColliderType::SpriteCustomPhysicsShape;
  EXPECT_TRUE(bare->WorldPolygons()->empty());

  // A first polygon that cannot be triangulated is remembered as such.
  auto* go = GameObject::Create("Flat");
  // All three points lie on y = 0, so the polygon exists but encloses no area to fill with
  // triangles.
  go->AddComponent<PolygonCollider2D>()->SetPath(0, {{0, 0}, {1, 0}, {2, 0}});
  auto* flat = go->AddComponent<LightingCollider2D>();
  flat->shape.maskType = MaskType::Collider;
  EXPECT_EQ(flat->shape.GetMesh_Collider(*flat->transform()), nullptr);
  // The null result alone would not show that the failure is kept; this flag on the collider shape
  // records it.
  EXPECT_TRUE(flat->shape.colliderShape.meshFailed);
}

}  // namespace
