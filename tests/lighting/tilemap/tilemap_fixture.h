#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/gl.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "lighting/debug/lighting_debug.h"
#include "lighting/shadow/shadow_fixture.h"
#include "lighting/tilemap/lighting_tile.h"
#include "lighting/tilemap/lighting_tilemap_collider_2d.h"

namespace tilemap_test {

using Map = LightingTilemapCollider2D;

// A white 8 × 8 picture shown one unit wide, pivot at its centre.
inline std::shared_ptr<engine::Sprite> TileSprite() {
  auto texture = std::make_shared<engine::Texture2D>(8, 8);
  texture->SetPixels32(std::vector<engine::Color32>(64, {255, 255, 255, 255}));
  return engine::Sprite::Create(texture, {0, 0, 8, 8}, {0.5f, 0.5f}, 8);
}

// The light of the shadow fixture (size 10 at the origin, holding a buffer) and maps whose
// cells are filled by hand: unit cells, anchor (0.5, 0.5), area at (0, 0), the map object at the
// origin, so cell (x, y) is centred at (x + 0.5, y + 0.5).
class TilemapTest : public shadow_test::ShadowTest {
 protected:
  void SetUp() override {
    ShadowTest::SetUp();
    LightingTile::ResetStaticTileMesh();
    LightingDebug::Reset();
    sprite = TileSprite();
  }
  void TearDown() override {
    LightingTile::ResetStaticTileMesh();
    ShadowTest::TearDown();
  }

  Map* NewMap(int size, const std::vector<std::pair<int, int>>& cells) {
    Map* id = engine::GameObject::Create("Map")->AddComponent<Map>();
    id->area.size = {size, size, 1};
    id->map = std::make_unique<Map::CellArray>(size, size);
    for (auto [x, y] : cells) Put(*id, x, y);
    return id;
  }
  void Put(Map& id, int x, int y) {
    auto tile = std::make_unique<LightingTile>();
    tile->originalSprite = sprite;
    id.map->Set(x, y, std::move(tile));
  }

  // Runs one pass inside an open triangle batch.
  template <class Pass>
  static void InBatch(Pass&& pass) {
    engine::GL::Begin(engine::GL::TRIANGLES);
    pass();
    engine::GL::End();
  }

  static std::size_t Vertices(const engine::GLRecorder& recorder) {
    std::size_t n = 0;
    for (const auto& batch : recorder.batches()) n += batch.vertices.size();
    return n;
  }
  static bool HasVertexAt(const engine::GLRecorder& recorder, float x, float y) {
    for (const auto& batch : recorder.batches())
      for (const auto& v : batch.vertices)
        if (std::abs(v.position.x - x) < 1e-4f && std::abs(v.position.y - y) < 1e-4f) return true;
    return false;
  }

  std::shared_ptr<engine::Sprite> sprite;
};

}  // namespace tilemap_test
