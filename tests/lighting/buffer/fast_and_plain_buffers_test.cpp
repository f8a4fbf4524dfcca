// Light buffers drawn with the fast paths match the same buffers drawn plainly
// (Lighting2D::plainLightBuffers), pass after pass as the drawing order reads, in small scenes
// built from a table of features; and the fast paths draw fewer fragments.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/physics/circle_collider2d.h"
#include "engine/physics/edge_collider2d.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/render/graphics.h"
#include "engine/tilemap/grid.h"
#include "engine/tilemap/tile.h"
#include "engine/tilemap/tilemap.h"
#include "lighting/source/light_fixture.h"
#include "lighting/tilemap/lighting_tile.h"
#include "lighting/tilemap/lighting_tilemap_collider_2d.h"
#include "lighting/tilemap/lighting_tilemap_tiled.h"

namespace light_test {
namespace {

using engine::Vector2;
using Map = LightingTilemapCollider2D;

// The features a scene is built from, each with its levels.
enum class Kind { Box, Circle, Holed, Edge, SpriteOutline, Mesh, SkinnedMesh, Tiles, Isometric, Tiled };
enum class Mask { None, Collider, Sprite, Tile };
enum class Order { Default, Sorted, Both };
// A second light sharing the caster (the masker lies in its reach, beside its square), or one
// reaching nothing.
enum class Lights { One, Shared, Apart };
constexpr std::array<int, 8> kLevels = {10, 4, 3, 3, 2, 2, 2, 2};

struct Row {
  Kind kind;
  Mask mask;
  Order order;
  Lights lights;
  bool atlas, penumbra, hdr, turned;

  static Row From(const std::array<int, 8>& v) {
    return {Kind(v[0]), Mask(v[1]), Order(v[2]), Lights(v[3]), v[4] != 0, v[5] != 0, v[6] != 0, v[7] != 0};
  }
  // Whether the caster casts a shadow into the first light's buffer. The sorted order casts
  // for colliders of the plain collider type and rectangle tile maps only; the atlas variant of
  // the default order casts nothing for isometric maps.
  bool Casts() const {
    const bool sorted = kind == Kind::Box || kind == Kind::Circle || kind == Kind::Holed || kind == Kind::Edge ||
                        kind == Kind::Tiles;
    const bool byDefault = kind != Kind::Isometric || !atlas;
    return order == Order::Sorted ? sorted : byDefault || (order == Order::Both && sorted);
  }
  std::string Describe() const {
    static const char* kinds[] = {"box",  "circle",       "polygon with a hole", "edge",      "sprite outline",
                                  "mesh", "skinned mesh", "rectangle tile map",  "isometric", "Tiled map"};
    static const char* masks[] = {"no mask", "collider mask", "sprite mask", "tile mask"};
    static const char* orders[] = {"default order", "sorted order", "both orders"};
    static const char* counts[] = {"one light", "two lights sharing casters", "a second light apart"};
    std::ostringstream out;
    out << kinds[int(kind)] << ", " << masks[int(mask)] << ", " << orders[int(order)] << ", " << counts[int(lights)]
        << ", atlas " << (atlas ? "on" : "off") << ", penumbra " << (penumbra ? "on" : "off") << ", HDR "
        << (hdr ? "on" : "off") << (turned ? ", turned" : "");
    return out.str();
  }
};

// Rows in which every pair of levels of two features meets at least once: the faults' own
// scenes first, then each caster kind with each mask, the other features chosen greedily for
// the pairs still missing, and rows for any pair left.
std::vector<Row> PairwiseRows() {
  using Values = std::array<int, 8>;
  const int n = static_cast<int>(kLevels.size());
  std::vector<Values> rows = {
      // A mesh shadow under a sprite waiting for the held fills.
      {int(Kind::Mesh), int(Mask::None), int(Order::Default), int(Lights::One), 0, 1, 0, 0},
      {int(Kind::SkinnedMesh), int(Mask::None), int(Order::Default), int(Lights::Shared), 0, 0, 0, 0},
      // A default-order atlas layer with nothing to cast, and another light's sorted layer.
      {int(Kind::Box), int(Mask::None), int(Order::Sorted), int(Lights::Apart), 1, 1, 0, 0},
  };
  std::vector<std::vector<std::vector<char>>> covered(n * n);  // [f * n + g][level f][level g]
  for (int f = 0; f < n; ++f)
    for (int g = 0; g < n; ++g) covered[f * n + g].assign(kLevels[f], std::vector<char>(kLevels[g], 0));
  auto cover = [&](const Values& v) {
    for (int f = 0; f < n; ++f)
      for (int g = 0; g < n; ++g) covered[f * n + g][v[f]][v[g]] = 1;
  };
  std::vector<std::vector<int>> used(n);
  for (int f = 0; f < n; ++f) used[f].assign(kLevels[f], 0);
  // Fills the unset features (-1) one after the other with the level that meets the most
  // missing pairs, the least used level on a tie.
  auto fill = [&](Values v) {
    for (int f = 0; f < n; ++f) {
      if (v[f] >= 0) continue;
      int best = 0, bestGain = -1;
      for (int l = 0; l < kLevels[f]; ++l) {
        int gain = 0;
        for (int g = 0; g < n; ++g)
          if (g != f && v[g] >= 0 && !covered[f * n + g][l][v[g]]) ++gain;
        if (gain > bestGain || (gain == bestGain && used[f][l] < used[f][best])) best = l, bestGain = gain;
      }
      v[f] = best;
    }
    for (int f = 0; f < n; ++f) ++used[f][v[f]];
    cover(v);
    return v;
  };
  for (const Values& v : rows) {
    cover(v);
    for (int f = 0; f < n; ++f) ++used[f][v[f]];
  }
  for (int kind = 0; kind < kLevels[0]; ++kind)
    for (int mask = 0; mask < kLevels[1]; ++mask) rows.push_back(fill({kind, mask, -1, -1, -1, -1, -1, -1}));
  for (int f = 0; f < n; ++f)
    for (int g = f + 1; g < n; ++g)
      for (int a = 0; a < kLevels[f]; ++a)
        for (int b = 0; b < kLevels[g]; ++b) {
          if (covered[f * n + g][a][b]) continue;
          Values v;
          v.fill(-1);
          v[f] = a;
          v[g] = b;
          rows.push_back(fill(v));
        }
  std::vector<Row> out;
  for (const Values& v : rows) out.push_back(Row::From(v));
  return out;
}

// A white picture `pixels` wide shown `units` wide, pivot at its centre; with `disc`, opaque only
// in the disc it holds.
std::shared_ptr<engine::Sprite> Picture(int pixels, float units, bool disc = false) {
  auto texture = std::make_shared<engine::Texture2D>(pixels, pixels);
  const float r = pixels / 2.0f;
  for (int y = 0; y < pixels; ++y)
    for (int x = 0; x < pixels; ++x) {
      const float dx = x + 0.5f - r, dy = y + 0.5f - r;
      const bool in = !disc || dx * dx + dy * dy <= (r - 1) * (r - 1);
      texture->SetPixel(x, y, in ? engine::Color::white() : engine::Color{1, 1, 1, 0});
    }
  texture->Apply();
  return engine::Sprite::Create(texture, {0, 0, float(pixels), float(pixels)}, {0.5f, 0.5f}, pixels / units);
}

class FastAndPlainBuffers : public LightTest {
 protected:
  void SetUp() override {
    LightTest::SetUp();
    Settings({});
  }
  void TearDown() override {
    LightingTile::ResetStaticTileMesh();
    LightTest::TearDown();
  }

  // An empty world with the row's settings and a camera.
  void Settings(const Row& row) {
    engine::World::Clear();
    engine::Graphics::Uninstall();
    test_support::ResetWorld();
    Lighting2D::ResetToDefaults();
    LightingManager2D::initialized = true;
    LightingDebug::Reset();
    LightingTile::ResetStaticTileMesh();
    engine::Graphics::Install();
    Lighting2D::lightingSourceSettings.fixedLightTextureSize = LightingSourceTextureSize::px128;
    if (row.atlas) AtlasOn();
    Lighting2D::commonSettings.drawPenumbra = row.penumbra;
    Lighting2D::commonSettings.hdr = row.hdr;
    MainCamera();
  }

  static std::vector<std::optional<LayerSetting>> Layers(Order order) {
    auto layer = [](LightingLayerOrder o) {
      LayerSetting l;
      l.renderingOrder = o;
      return std::optional<LayerSetting>(l);
    };
    switch (order) {
      case Order::Default:
        return {layer(LightingLayerOrder::Default)};
      case Order::Sorted:
        return {layer(LightingLayerOrder::DistanceToLight)};
      case Order::Both:
        return {layer(LightingLayerOrder::Default), layer(LightingLayerOrder::YAxis)};
    }
    return {};
  }

  static LightingSource2D* SceneLight(Vector3 at, Order order, bool turned, const char* name) {
    LightingSource2D* light = Light(at, 2, name);
    light->layerSetting = Layers(order);
    if (turned) {
      light->rotationEnabled = true;
      light->transform()->SetEulerAngles({0, 0, 30});
    }
    return light;
  }

  // A grid with a tile map of cells `cell` wide at `at`, holding these cells.
  static engine::Tilemap* Tiles(Vector3 at, float cell, std::vector<engine::Vector3Int> cells, bool isometric = false) {
    GameObject* object = GameObject::Create("Tiles");
    object->transform()->SetPosition(at);
    auto* grid = object->AddComponent<engine::Grid>();
    if (isometric) grid->SetCellLayout(engine::GridLayout::Isometric);
    grid->SetCellSize({cell, isometric ? cell / 2 : cell, 0});
    auto* tilemap = object->AddComponent<engine::Tilemap>();
    auto tile = std::make_shared<engine::Tile>(Picture(8, cell));
    for (engine::Vector3Int c : cells) tilemap->SetTile(c, tile);
    return tilemap;
  }

  // The caster of the row's kind up and to the right of the first light, its shadow running
  // into the buffer's corner, without a mask: the object it is made of.
  static GameObject* Caster(Kind kind) {
    const Vector3 at{0.6f, 0.55f, 0};
    auto collider = [](GameObject* go, ColliderType type) {
      auto* id = go->AddComponent<LightingCollider2D>();
      id->shape.colliderType = type;
      id->shape.maskType = MaskType::None;
      return go;
    };
    auto object = [&](const char* name) {
      GameObject* go = GameObject::Create(name);
      go->transform()->SetPosition(at);
      return go;
    };
    switch (kind) {
      case Kind::Box:
        return BoxCaster(at, {0.4f, 0.4f})->gameObject();
      case Kind::Circle: {
        GameObject* go = object("Circle");
        go->AddComponent<engine::CircleCollider2D>()->SetRadius(0.25f);
        return collider(go, ColliderType::Collider);
      }
      case Kind::Holed: {
        GameObject* go = object("Holed");
        auto* polygon = go->AddComponent<engine::PolygonCollider2D>();
        polygon->SetPathCount(2);
        polygon->SetPath(0, {{-0.3f, -0.3f}, {0.3f, -0.3f}, {0.3f, 0.3f}, {-0.3f, 0.3f}});
        polygon->SetPath(1, {{-0.12f, -0.12f}, {-0.12f, 0.12f}, {0.12f, 0.12f}, {0.12f, -0.12f}});
        return collider(go, ColliderType::Collider);
      }
      case Kind::Edge: {
        GameObject* go = object("Edge");
        go->AddComponent<engine::EdgeCollider2D>()->SetPoints({{-0.3f, -0.2f}, {0, 0.2f}, {0.3f, -0.1f}});
        return collider(go, ColliderType::Collider);
      }
      case Kind::SpriteOutline: {
        GameObject* go = object("Sprite outline");
        go->AddComponent<engine::SpriteRenderer>()->sprite = Picture(16, 0.5f, true);
        return collider(go, ColliderType::SpriteCustomPhysicsShape);
      }
      case Kind::Mesh:
        return MeshCaster(at, 0.4f)->gameObject();
      case Kind::SkinnedMesh:
        return MeshCaster(at, 0.4f, true)->gameObject();
      case Kind::Tiles: {
        engine::Tilemap* tilemap = Tiles({0, 0, 0}, 0.25f, {{2, 2, 0}, {2, 3, 0}, {3, 2, 0}});
        tilemap->gameObject()->AddComponent<Map>()->maskType = Map::MaskType::None;
        return tilemap->gameObject();
      }
      case Kind::Isometric: {
        engine::Tilemap* tilemap = Tiles({0, 0, 0}, 0.5f, {{3, 1, 0}, {4, 1, 0}, {4, 2, 0}}, true);
        Map* id = tilemap->gameObject()->AddComponent<Map>();
        id->mapType = Map::MapType::TilemapIsometric;
        id->maskType = Map::MaskType::None;
        id->Initialize();
        return tilemap->gameObject();
      }
      case Kind::Tiled: {
        engine::Tilemap* tilemap = Tiles({0, 0, 0}, 0.25f, {{2, 2, 0}, {3, 2, 0}, {3, 3, 0}});
        LightingTilemapTiled::Settings settings;
        settings.maskType = Map::MaskType::None;
        LightingTilemapTiled::Light(*tilemap, settings);
        return tilemap->gameObject();
      }
    }
    return nullptr;
  }

  // A masked object on the other side of the first light that casts no shadow on the layer.
  static void Masker(Mask mask) {
    const Vector3 at{-0.7f, -0.5f, 0};
    switch (mask) {
      case Mask::None:
        return;
      case Mask::Collider:
      case Mask::Sprite: {
        GameObject* go = GameObject::Create("Masker");
        go->transform()->SetPosition(at);
        if (mask == Mask::Sprite) go->AddComponent<engine::SpriteRenderer>()->sprite = Picture(4, 0.4f);
        go->AddComponent<engine::BoxCollider2D>()->SetSize({0.4f, 0.4f});
        auto* id = go->AddComponent<LightingCollider2D>();
        id->shape.maskType = mask == Mask::Sprite ? MaskType::Sprite : MaskType::Collider;
        id->lightingCollisionLayer = LightingLayer::Layer6;
        return;
      }
      case Mask::Tile: {
        engine::Tilemap* tilemap = Tiles(at, 0.25f, {{0, 0, 0}, {1, 0, 0}});
        Map* id = tilemap->gameObject()->AddComponent<Map>();
        id->maskType = Map::MaskType::Tile;
        id->lightingCollisionLayer = LightingLayer::Layer6;
        return;
      }
    }
  }
};

// Every scene of the pairwise table, drawn with the fast paths and plainly: each light buffer
// within 2 levels of the plain one in all but a few pixels. A caster that casts in the row's
// order darkens the first light's buffer, and then the fast paths draw fewer fragments where
// they leave something out (the shadow's part in the dark corner of an unturned light, and
// more); they never draw more.
TEST_F(FastAndPlainBuffers, EverySceneOfThePairwiseTableMatchesItsPlainBuffers) {
  for (const Row& row : PairwiseRows()) {
    SCOPED_TRACE(row.Describe());
    Settings(row);
    GameObject* caster = Caster(row.kind);
    Masker(row.mask);
    std::vector<LightingSource2D*> lights = {SceneLight({0, 0, 0}, row.order, row.turned, "First")};
    if (row.lights == Lights::Shared) lights.push_back(SceneLight({1.6f, -0.6f, 0}, row.order, row.turned, "Shared"));
    if (row.lights == Lights::Apart) lights.push_back(SceneLight({-4.5f, 3, 0}, Order::Default, row.turned, "Apart"));
    RunFrames(2);  // the atlas and the materials are made in the first frames
    Redraw(lights, false);  // what one redraw leaves behind for another shows in the next frame
    const Redrawn fast = Redraw(lights, false);
    const Redrawn plain = Redraw(lights, true);
    for (std::size_t i = 0; i < lights.size(); ++i) {
      SCOPED_TRACE(lights[i]->gameObject()->name);
      ASSERT_EQ(fast.levels[i].size(), 128u * 128u);
      const Difference d = CompareLevels(fast.levels[i], plain.levels[i]);
      EXPECT_LE(d.beyond, 4) << "pixels beyond 2 levels; worst " << d.worst;
    }
    EXPECT_LE(fast.fragments, plain.fragments);
    const bool leavesOut = row.Casts() && row.kind != Kind::Mesh && row.kind != Kind::SkinnedMesh && !row.turned;
    if (leavesOut) {
      EXPECT_LT(fast.fragments + 100, plain.fragments) << fast.fragments << " of " << plain.fragments;
    }
    caster->SetActive(false);
    const Redrawn empty = Redraw({lights[0]}, true);
    EXPECT_EQ(CompareLevels(plain.levels[0], empty.levels[0], 8).beyond > 100, row.Casts()) << "the caster's shadow";
  }
}

}  // namespace
}  // namespace light_test
