// Day lighting: the shadow cache and what the day pass emits, captured by the GL recorder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/debug.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/render/gl.h"
#include "engine/render/material.h"
#include "lighting/atlas/sprite_atlas_manager.h"
#include "lighting/settings/lighting2d_settings_profile.h"
#include "lighting/daylighting/day_lighting.h"
#include "lighting/daylighting/day_lighting_collider.h"
#include "lighting/debug/lighting_debug.h"
#include "lighting/tilemap/lighting_tilemap_collider_2d.h"
#include "support/clean_world.h"
#include "day_lighting_fixture.h"

namespace day_test {
namespace {

using engine::GL;
using engine::GLRecorder;

// Each test starts from a reset world and default settings, builds its own casters, then runs the
// day pass and looks at the recorded vertices. The settings, the shadow caches and the manager's
// initialized flag are static, so anything left behind would reach the next test.
class DayLightingTest : public ::testing::Test {
 protected:
  // The order matters: the resets come first, and DaySettings follows ResetToDefaults because the
  // defaults would otherwise replace what it sets. The camera is made last, in the world that has
  // just been emptied.
  void SetUp() override {
    test_support::ResetWorld();
    Lighting2D::ResetToDefaults();
    engine::Resources::SetRoot(SHADEBALL_ASSETS_DIR);
    LightingManager2D::initialized = true;
    DaySettings();
    manager = LightingManager2D::Get();
    camera = DayCamera();
  }
  void TearDown() override {
    test_support::ResetWorld();
    Lighting2D::ResetToDefaults();
    LightingManager2D::initialized = false;
    // The shadow caches are static too and resetting the world is not relied on to empty them, so
    // a later test cannot find shadows made here.
    DayLightingShadowShape::Clear();
    DayLightingTilemap::Clear();
  }

  // Every vertex of the day pass (all batches, in order).
  std::vector<engine::GLRecordedVertex> DrawDay() {
    // The recorder has to exist before Draw runs, since it captures the calls made during its
    // lifetime.
    GLRecorder recorder;
    DayLighting::Draw(camera, Vector2D(0, 0), 0.5f);
    std::vector<engine::GLRecordedVertex> all;
    // Joining the batches loses where one ends and the next begins, so tests that count batches or
    // look at materials keep a recorder of their own.
    for (const auto& batch : recorder.batches()) all.insert(all.end(), batch.vertices.begin(), batch.vertices.end());
    return all;
  }

  LightingManager2D* manager = nullptr;
  engine::Camera* camera = nullptr;
};

// The limits start inverted, so the first Add replaces all four of them. With no points added the
// minimum stays above the maximum, and a range check on it fails.
struct Bounds {
  double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
  void Add(double x, double y) {
    minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
  }
};

TEST_F(DayLightingTest, TheSunStraightDownDragsAUnitSquareTwoUnitsDown) {
  DayCaster(OutlinedSprite());
  const auto v = DrawDay();
  ASSERT_FALSE(v.empty());
  ASSERT_EQ(v.size() % 3, 0u);
  Bounds b;
  for (const auto& p : v) {
    b.Add(p.position.x, p.position.y);
    EXPECT_EQ(p.color, engine::Color(0, 0, 0, 1));
    EXPECT_FLOAT_EQ(p.position.z, 0.5f);
  }
  // The square spans -0.5 to 0.5 and is pushed 2 down, so the bottom reaches -0.5 - 2 = -2.5 while
  // the top stays at 0.5 and the width does not change.
  EXPECT_NEAR(b.minY, -2.5, 2e-3);  // the triangulation keeps within a thousandth of the outline
  EXPECT_NEAR(b.maxY, 0.5, 2e-3);
  EXPECT_NEAR(b.minX, -0.5, 2e-3);
  EXPECT_NEAR(b.maxX, 0.5, 2e-3);
}

TEST_F(DayLightingTest, HeightsAreClampedThenTruncated) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float height;
    int whole;
  };
  // Clamping has to come before the conversion to int, because converting NaN or 1e30 directly is
  // undefined in C++. In range the fraction is dropped, not rounded: 2.7 gives 2 and 0.9 gives 0.
  for (Case c : {Case{0.9f, 0}, Case{2.7f, 2}, Case{-3, 0}, Case{nan, 0}, Case{1e30f, 10000}})
    EXPECT_EQ(DayLightingShadowShape::WholeHeight(c.height), c.whole) << c.height;
}

// Height 0.9 is above 0, so it casts, at whole height 0: the outline's own hull, without the
// copies of its points that a zero push adds.
TEST_F(DayLightingTest, AUnitSquareAtHeightZeroHasAHullOfExactlyItsFourCorners) {
  LightingCollider2D* id = DayCaster(OutlinedSprite(), {}, 0.9f);
  DayLightingShadowHeight* shadow = id->GetDayLightingShadow(-90);
  ASSERT_NE(shadow, nullptr);
  EXPECT_EQ(shadow->height, 0);
  ASSERT_EQ(shadow->polygons.size(), 1u);
  EXPECT_EQ(shadow->polygons[0]->pointsList.size(), 4u);
  // A closed outline has one entry for each corner, so the count equals the number of hull points.
  // The soft edge is later built from these entries.
  EXPECT_EQ(shadow->polygonsPairs[0].size(), 4u);
  EXPECT_FALSE(shadow->meshTriangles.empty());
}

TEST_F(DayLightingTest, TwoOutlinesGiveTwoMeshesIndexingTheirOwnVertices) {
  // The two squares do not touch, so they cannot merge into one hull. The combined triangle list
  // must shift the second mesh's indices by the vertex count of the first: with 4 vertices there,
  // its index 0 becomes 4.
  LightingCollider2D* id = DayCaster(
      OutlinedSprite({{{0, 0}, {4, 0}, {4, 4}, {0, 4}}, {{6, 6}, {10, 6}, {10, 10}, {6, 10}}}));
  DayLightingShadowHeight* shadow = id->GetDayLightingShadow(-90);
  ASSERT_NE(shadow, nullptr);
  ASSERT_EQ(shadow->meshes.size(), 2u);
  ASSERT_TRUE(shadow->meshes[0] && shadow->meshes[1]);
  const int first = static_cast<int>(shadow->meshes[0]->vertices.size());
  const std::size_t firstTriangles = shadow->meshes[0]->triangles.size();
  ASSERT_EQ(shadow->meshTriangles.size(), firstTriangles + shadow->meshes[1]->triangles.size());
  // The first mesh's triangles come first in the combined list, so a position below firstTriangles
  // has to index the first mesh's vertices and a later one the second's.
  for (std::size_t i = 0; i < shadow->meshTriangles.size(); ++i) {
    const int index = shadow->meshTriangles[i];
    if (i < firstTriangles) {
      EXPECT_LT(index, first);
    } else {
      EXPECT_GE(index, first);
      EXPECT_LT(index, static_cast<int>(shadow->meshVertices.size()));
    }
  }
}

TEST_F(DayLightingTest, TheShadowIsMadeOncePerSpriteHeightAndSunDirection) {
  LightingCollider2D* a = DayCaster(OutlinedSprite());
  // The counter is shared by the whole program, so only its growth from this point says anything.
  const int generations = LightingDebug::ConvexHullGenerations;
  DayLightingShadowHeight* first = a->GetDayLightingShadow(0);  // the sun at exactly 0 still makes it
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->polygons.size(), 1u);
  EXPECT_EQ(LightingDebug::ConvexHullGenerations, generations + 1);
  a->GetDayLightingShadow(0);
  EXPECT_EQ(LightingDebug::ConvexHullGenerations, generations + 1);
  // A new direction costs one more hull, but the cache keeps the same object for this sprite and
  // height: the pointer obtained at direction 0 is the one returned for -45 below.
  a->GetDayLightingShadow(-45);
  EXPECT_EQ(LightingDebug::ConvexHullGenerations, generations + 2);
  // Another object with the same sprite and height shares it.
  LightingCollider2D* b = DayCaster(a->shape.originalSprite, {1, 1, 0});
  EXPECT_EQ(b->GetDayLightingShadow(-45), first);
  EXPECT_EQ(LightingDebug::ConvexHullGenerations, generations + 2);
}

// The shape of a sprite that is gone is dropped when a new shape is made; a live sprite keeps
// its shape.
TEST_F(DayLightingTest, ShapesOfSpritesThatAreGoneAreDroppedWhenANewOneIsMade) {
  const auto kept = OutlinedSprite();
  const auto keptShape = DayLightingShadowShape::RequestShape(kept);
  std::weak_ptr<DayLightingShadowShape> goneShape;
  {
    const auto gone = OutlinedSprite();
    goneShape = DayLightingShadowShape::RequestShape(gone);
  }
  EXPECT_FALSE(goneShape.expired()) << "kept until a new shape is made";
  DayLightingShadowShape::RequestShape(OutlinedSprite());
  EXPECT_TRUE(goneShape.expired());
  EXPECT_EQ(DayLightingShadowShape::RequestShape(kept), keptShape);
}

TEST_F(DayLightingTest, OnlyDayLitNonMeshCollidersInViewWithASpriteCast) {
  engine::LogCapture log;
  // Each collider fails exactly one condition and is otherwise set up like a caster, so a
  // condition that stopped working would show up as vertices.
  DayCaster(OutlinedSprite())->shape.colliderType = ColliderType::Mesh;
  DayCaster(OutlinedSprite())->dayHeight = false;
  DayCaster(OutlinedSprite())->height = 0;
  DayCaster(OutlinedSprite(), {40, 0, 0});  // out of view
  DayCaster(nullptr);
  EXPECT_TRUE(DrawDay().empty());
  EXPECT_TRUE(DrawDay().empty());
  EXPECT_EQ(log.CountContaining("Sprite is Null"), 1);  // said once, not every frame
}

TEST_F(DayLightingTest, WithoutAShadowBlurMaterialThatDrawsNothingIsDrawn) {
  DayCaster(OutlinedSprite());
  // The same caster does draw in the first test, so the empty result comes from the missing
  // shader. The black fill goes as well, not just the soft edge.
  manager->materials.GetShadowBlur()->shader = nullptr;
  EXPECT_TRUE(DrawDay().empty());
}

TEST_F(DayLightingTest, TheSoftEdgeRunsOutsideEveryCornerOfTheShadow) {
  Lighting2D::commonSettings.drawSunPenumbra = true;
  Lighting2D::dayLightingSettings.sunPenumbra = 0.25f;
  LightingCollider2D* id = DayCaster(OutlinedSprite());
  const auto v = DrawDay();
  // The sizes are read from the cached shadow instead of being written as numbers, because the
  // triangulation decides how many fill indices there are.
  DayLightingShadowHeight* shadow = id->GetDayLightingShadow(-90);
  const std::size_t fill = shadow->meshTriangles.size();
  const std::size_t corners = shadow->polygonsPairs[0].size();
  // The fill comes first, then three triangles, so nine vertices, for every corner of the hull.
  // The offsets below depend on that order.
  ASSERT_EQ(v.size(), fill + 9 * corners);
  for (std::size_t k = 0; k < corners; ++k) {
    const auto* s = &v[fill + 9 * k];
    // Together u and w give the texture coordinates of the three triangles in the order they are
    // emitted. The first two share the edge from (0.5, 0) to (0.5, 1) and run along a side, and
    // the third sits at the joint.
    const float u[9] = {0, 0.5f, 0.5f, 0, 0.5f, 0.5f, 0, 0.5f, 0.5f};
    const float w[9] = {0, 0, 1, 1, 1, 0, 1, 0, 1};
    for (int i = 0; i < 9; ++i) {
      EXPECT_EQ(s[i].color, engine::Color(1, 1, 1, 1));
      EXPECT_FLOAT_EQ(s[i].texCoord.x, u[i]);
      EXPECT_FLOAT_EQ(s[i].texCoord.y, w[i]);
      // On the outline at v = 0, a quarter unit outside the box -0.5..0.5 × -2.5..0.5 at v = 1.
      const double outside = std::max({-0.5 - s[i].position.x, s[i].position.x - 0.5, -2.5 - s[i].position.y,
                                       s[i].position.y - 0.5});
      // The value outside is the largest of the signed distances past the four sides: 0 on the
      // outline, positive beyond it. For (0.75, 0) they are -1.25, 0.25, -2.5 and -0.5, which
      // gives 0.25. No distance is expected of vertex 8, only its colour and texture coordinates.
      if (w[i] == 0) {
        EXPECT_NEAR(outside, 0, 1e-5) << k << " " << i;
      } else if (i != 8) {
        EXPECT_NEAR(outside, 0.25, 1e-5) << k << " " << i;
      }
    }
  }
}

TEST_F(DayLightingTest, DarknessAddsGreyOverTheViewOnlyWhenItLiftsSomething) {
  struct Case {
    float darkness;
    bool drawn;
  };
  // Darkness 1 leaves nothing to lift, and 0.995 is so close to it that the 0.005 left over is
  // skipped as well.
  for (Case c : {Case{1, false}, Case{0.995f, false}, Case{0.5f, true}, Case{0, true}}) {
    SCOPED_TRACE(c.darkness);
    Lighting2D::dayLightingSettings.shadowDarkness = c.darkness;
    // A recorder made anew for every case keeps the batches of earlier cases out of the count.
    GLRecorder recorder;
    DayLighting::ShadowDarkness(camera, 0.5f);
    ASSERT_EQ(recorder.batches().size(), c.drawn ? 1u : 0u);
    if (!c.drawn) continue;
    const auto& batch = recorder.batches()[0];
    EXPECT_EQ(batch.material, manager->materials.GetAdditive());
    EXPECT_EQ(batch.vertices.size(), 4u);
    // The grey is constant and the strength goes into alpha as 1 - darkness, so 0.5 gives alpha
    // 0.5 and 0 gives full alpha.
    EXPECT_EQ(batch.material->GetColor("_TintColor"), engine::Color(0.5f, 0.5f, 0.5f, 1 - c.darkness));
  }
}

// With the atlas, day masks come from its white copies in one batch; a sprite whose copy is not
// made yet waits for a later frame.
TEST_F(DayLightingTest, AtlasDayMasksWaitForTheirCopyThenShareOneBatch) {
  auto profile = std::make_shared<Lighting2DSettingsProfile>();
  profile->atlasSettings.lightingSpriteAtlas = true;
  Lighting2D::profile = profile;
  Lighting2D::atlasSettings.lightingSpriteAtlas = true;
  // The atlas switch has to be on before Initialize, which must then leave a page for the requests
  // to go to.
  SpriteAtlasManager::Initialize();
  ASSERT_NE(SpriteAtlasManager::atlasPage, nullptr);
  for (float x : {-1.0f, 1.0f}) {
    LightingCollider2D* id = DayCaster(OutlinedSprite(), {x, 2, 0});
    // With dayHeight off neither object casts a shadow, so whatever is drawn comes from the masks.
    id->dayHeight = false;
    id->generateDayMask = true;
    id->shape.maskType = MaskType::Sprite;
  }
  // This first draw is needed: it finds no copies, emits nothing and leaves the requests that
  // Update serves next.
  EXPECT_TRUE(DrawDay().empty());
  SpriteAtlasManager::Update();  // the atlas serves the requests
  GLRecorder recorder;
  DayLighting::Draw(camera, Vector2D(0, 0), 0.5f);
  ASSERT_EQ(recorder.batches().size(), 1u);
  EXPECT_EQ(recorder.batches()[0].material, manager->materials.GetAtlasMaterial());
  // Two sprites at two triangles each make 12 vertices, all in the single batch.
  ASSERT_EQ(recorder.batches()[0].vertices.size(), 12u);
  for (const auto& v : recorder.batches()[0].vertices) EXPECT_EQ(v.color, engine::Color(1, 1, 1, 1));
  // The atlas manager is static and TearDown does not initialize it again, so it is set up here
  // once more, after the defaults are back.
  Lighting2D::ResetToDefaults();
  SpriteAtlasManager::Initialize();
}

// The hull draws from a generator of its own: day shadows made between two draws of the game's
// seeded generator leave its sequence as it was.
TEST_F(DayLightingTest, MakingDayShadowsLeavesTheGamesRandomSequenceAlone) {
  engine::Random::InitState(7);
  // These are the first two values for seed 7. After reseeding, the shadows are made between them,
  // so a single stray draw from the game's generator would make the last check miss b.
  const float a = engine::Random::value(), b = engine::Random::value();
  engine::Random::InitState(7);
  EXPECT_EQ(engine::Random::value(), a);
  LightingCollider2D* id = DayCaster(OutlinedSprite({{{0, 0}, {10, 0}, {10, 10}, {5, 12}, {0, 10}}}));
  // Three different directions make the hull be built anew each time, so its generator is used
  // repeatedly.
  for (float direction : {-90.0f, -60.0f, 30.0f}) ASSERT_NE(id->GetDayLightingShadow(direction), nullptr);
  EXPECT_EQ(engine::Random::value(), b);
}

// Tile maps: each tile's square casts its four sides' fill; maps without a cell array cast none.
class DayTilemapTest : public DayLightingTest {
 protected:
  // The map comes back without a cell array, so it casts nothing until Tiles gives it one.
  LightingTilemapCollider2D* Map(LightingTilemapCollider2D::MapType type, Vector3 position = {}) {
    auto* go = engine::GameObject::Create("Map");
    go->transform()->SetPosition(position);
    auto* map = go->AddComponent<LightingTilemapCollider2D>();
    map->mapType = type;
    map->dayHeight = true;
    map->height = 2;
    return map;
  }
  // The area starts at cell 0 and has the same size as the array, so array indices and cell
  // positions agree. Cells that are not listed get no tile. The map owns the array, and the array
  // owns its tiles.
  static void Tiles(LightingTilemapCollider2D& map, std::vector<std::pair<int, int>> cells, int size = 4) {
    map.area.position = {0, 0, 0};
    map.area.size = {size, size, 1};
    map.map = std::make_unique<LightingTilemapCollider2D::CellArray>(size, size);
    for (auto [x, y] : cells) map.map->Set(x, y, std::make_unique<LightingTile>());
  }
};

TEST_F(DayTilemapTest, MapsWithoutACellArrayCastNothing) {
  Map(LightingTilemapCollider2D::MapType::TilemapIsometric);
  Map(LightingTilemapCollider2D::MapType::SuperTilemapEditor);
  Map(LightingTilemapCollider2D::MapType::TilemapRectangle);  // no engine tile map: empty
  EXPECT_TRUE(DrawDay().empty());
}

TEST_F(DayTilemapTest, EachTileCastsItsFillThenItsSoftEdgeAtItsCell) {
  LightingTilemapCollider2D* map = Map(LightingTilemapCollider2D::MapType::TilemapRectangle, {1, 0, 0});
  Tiles(*map, {{0, 0}, {2, 1}});
  const auto v = DrawDay();
  // Per tile 4 sides of 2 triangles, then per tile 9 vertices for every corner of its hull.
  const auto& shadow = DayLightingTilemap::GetTileShadow({1, 1}, 2, -90 * 0.017453292f);
  // One tile's fill is 4 sides × 2 triangles × 3 vertices = 24, so two tiles take the first 48
  // places. The soft edges are expected although this test does not switch on drawSunPenumbra.
  ASSERT_EQ(v.size(), 2 * 24 + 2 * 9 * shadow.pairs.size());
  Bounds first;
  for (int i = 0; i < 24; ++i) {
    EXPECT_EQ(v[i].color, engine::Color(0, 0, 0, 1));
    first.Add(v[i].position.x, v[i].position.y);
  }
  // Cell (0, 0) of a map at x = 1 covers 1 to 2 across and 0 to 1 up. Dragged 2 down, its fill
  // reaches from -2 to 1.
  EXPECT_NEAR(first.minX, 1, 1e-6);
  EXPECT_NEAR(first.maxX, 2, 1e-6);
  EXPECT_NEAR(first.minY, -2, 1e-6);
  EXPECT_NEAR(first.maxY, 1, 1e-6);
  for (std::size_t i = 48; i < v.size(); ++i) EXPECT_EQ(v[i].color, engine::Color(1, 1, 1, 1));
}

TEST_F(DayTilemapTest, TilesWhoseShadowCannotReachTheViewAreLeftOut) {
  // The offset of -32 puts cell (32, 32) at the origin, in view, while the cells (0, 0) and (63,
  // 63) land at -32 and 31 on both axes.
  LightingTilemapCollider2D* map = Map(LightingTilemapCollider2D::MapType::TilemapRectangle, {-32, -32, 0});
  Tiles(*map, {{0, 0}, {32, 32}, {63, 63}}, 64);
  const auto v = DrawDay();
  // GetTileShadow takes its angle in radians, unlike GetDayLightingShadow, which is given degrees;
  // the factor turns -90 degrees into radians.
  const auto& shadow = DayLightingTilemap::GetTileShadow({1, 1}, 2, -90 * 0.017453292f);
  EXPECT_EQ(v.size(), 24 + 9 * shadow.pairs.size());  // only the tile at the centre
}

// Neighbours of one map fill the side between them once: a 2 x 2 block has four such sides.
// Over a shadow-blur texture with a translucent texel a fill no longer only blackens (a second
// one darkens again), and every side is drawn.
TEST_F(DayTilemapTest, NeighboursFillTheSideBetweenThemOnceWhileAFillOnlyBlackens) {
  LightingTilemapCollider2D* map = Map(LightingTilemapCollider2D::MapType::TilemapRectangle);
  Tiles(*map, {{0, 0}, {1, 0}, {0, 1}, {1, 1}});
  const auto& shadow = DayLightingTilemap::GetTileShadow({1, 1}, 2, -90 * 0.017453292f);
  const std::size_t blur = 4 * 9 * shadow.pairs.size();
  EXPECT_EQ(DrawDay().size(), 4 * 24 - 4 * 6 + blur);
  engine::Material* material = manager->materials.GetShadowBlur();
  ASSERT_NE(material, nullptr);
  const std::shared_ptr<engine::Texture> opaque = material->mainTexture;
  auto translucent = std::make_shared<engine::Texture2D>(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) translucent->SetPixel(x, y, engine::Color(0, 0, 0, x == 3 && y == 3 ? 0.5f : 1));
  translucent->Apply();
  material->mainTexture = translucent;
  EXPECT_EQ(DrawDay().size(), 4 * 24 + blur);
  material->mainTexture = opaque;
}

// A map whose cells lie past any integer range of the view, or at no place at all, casts
// nothing there.
TEST_F(DayTilemapTest, AMapFarOutOfViewOrAtNoPlaceCastsNothing) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The first failure stops the table: a bound past the integers could walk for ever.
  for (Vector3 at : {Vector3{nan, 0, 0}, Vector3{1e15f, 0, 0}, Vector3{0, 1e15f, 0}, Vector3{-1e15f, 0, 0}}) {
    SCOPED_TRACE(at.x);
    LightingTilemapCollider2D* map = Map(LightingTilemapCollider2D::MapType::TilemapRectangle, at);
    Tiles(*map, {{0, 0}, {3, 3}});
    map->cellSize = {1e-5f, 1e-5f};
    ASSERT_TRUE(DrawDay().empty());
    engine::Object::DestroyImmediate(map->gameObject());
  }
}

// The cell array starts at the map's lowest cell: array cell (0, 0) of a map whose bounds begin
// at (-2, 1) casts from cell (-2, 1).
TEST_F(DayTilemapTest, TheArrayIsPlacedAtTheBoundsOfTheMap) {
  LightingTilemapCollider2D* map = Map(LightingTilemapCollider2D::MapType::TilemapRectangle);
  Tiles(*map, {{0, 0}});
  map->area.position = {-2, 1, 0};
  const auto v = DrawDay();
  ASSERT_GE(v.size(), 24u);
  Bounds fill;
  for (int i = 0; i < 24; ++i) fill.Add(v[i].position.x, v[i].position.y);
  EXPECT_NEAR(fill.minX, -2, 1e-6);
  EXPECT_NEAR(fill.maxX, -1, 1e-6);
  EXPECT_NEAR(fill.minY, -1, 1e-6);
  EXPECT_NEAR(fill.maxY, 2, 1e-6);
}

// A map whose height animates asks for a new tile shadow every frame: entries no frame asks for
// any more are rewritten, so the cache stays at the keys of two frames, while a map that keeps
// its height keeps its shadow unchanged.
TEST_F(DayTilemapTest, TheTileShadowCacheForgetsHeightsNoLongerAskedFor) {
  LightingTilemapCollider2D* rising = Map(LightingTilemapCollider2D::MapType::TilemapRectangle);
  Tiles(*rising, {{0, 0}});
  LightingTilemapCollider2D* still = Map(LightingTilemapCollider2D::MapType::TilemapRectangle, {2, 0, 0});
  Tiles(*still, {{0, 0}});
  const float down = -90 * 0.017453292f;
  engine::Time::frameCount = 1;
  DrawDay();
  const Polygon2D* stillOutline = DayLightingTilemap::GetTileShadow({1, 1}, 2, down).outline.get();
  for (int frame = 2; frame <= 200; ++frame) {
    engine::Time::frameCount = frame;
    rising->height = 2 + frame * 0.01f;
    DrawDay();
  }
  EXPECT_LE(DayLightingTilemap::CachedShadows(), 3u);
  EXPECT_EQ(DayLightingTilemap::GetTileShadow({1, 1}, 2, down).outline.get(), stillOutline);
  const auto& latest = DayLightingTilemap::GetTileShadow({1, 1}, rising->height, down);
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(latest.pushed[i].y, latest.corners[i].y - rising->height, 1e-5);
}

}  // namespace
}  // namespace day_test
