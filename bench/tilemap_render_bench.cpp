// The engine's tile maps: drawing a 128 × 128 map through the sprite batch, whole and through
// a camera that sees a small part of it (culling), rebuilding the map's merged collider
// outline, and filling a map tile by tile. Drawing allocates nothing once warm.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include "allocation_counter.h"
#include "headless_start.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/tilemap/grid.h"
#include "engine/tilemap/tilemap.h"
#include "engine/tilemap/tilemap_collider2d.h"
#include "engine/tilemap/tilemap_renderer.h"

namespace {

using namespace engine;

constexpr int kSide = 128;

// A 128 × 128 map of unit cells (four tiles in a pattern, every seventh cell empty) and a
// camera whose view is `viewCells` cells high, centred on the map.
Tilemap* MakeMap(float viewCells, GridLayout layout) {
  auto* cam = GameObject::Create("Camera");
  cam->transform()->SetPosition({kSide / 2.0f, kSide / 2.0f, -10});
  cam->AddComponent<Camera>()->orthographicSize = viewCells / 2;
  auto* grid = GameObject::Create("Grid")->AddComponent<Grid>();
  grid->SetCellLayout(layout);
  auto* go = GameObject::Create("Map");
  go->transform()->SetParent(grid->transform());
  if (layout == GridLayout::Isometric) go->transform()->SetPosition({kSide / 2.0f, 0, 0});
  auto* map = go->AddComponent<Tilemap>();
  go->AddComponent<TilemapRenderer>();
  auto texture = std::make_shared<Texture2D>(64, 16);
  texture->Apply();
  std::shared_ptr<TileBase> tiles[4];
  for (int i = 0; i < 4; ++i)
    tiles[i] = std::make_shared<Tile>(Sprite::Create(texture, {16.0f * i, 0, 16, 16}, {0.5f, 0.5f}, 16),
                                      TileColliderType::Grid);
  std::vector<std::shared_ptr<TileBase>> block(kSide * kSide);
  for (int i = 0; i < kSide * kSide; ++i)
    if (i % 7) block[static_cast<std::size_t>(i)] = tiles[(i / 3) % 4];
  map->SetTilesBlock({{0, 0, 0}, {kSide, kSide, 1}}, block);
  return map;
}

void DrawFrames(benchmark::State& state, float viewCells, GridLayout layout) {
  if (!bench::StartHeadless(state, 640, 360)) return;
  MakeMap(viewCells, layout);
  for (int i = 0; i < 3; ++i) Graphics::RenderFrame();  // warm: queue and batch storage grown
  glFinish();
  {
    bench::AllocationCheck check(state);
    for (auto _ : state) {
      Graphics::RenderFrame();
      glFinish();
    }
  }
  World::Clear();
}

void DrawWholeMap(benchmark::State& state) { DrawFrames(state, kSide, GridLayout::Rectangle); }
BENCHMARK(DrawWholeMap)->Unit(benchmark::kMillisecond);

void DrawCulledMap(benchmark::State& state) { DrawFrames(state, 18, GridLayout::Rectangle); }
BENCHMARK(DrawCulledMap)->Unit(benchmark::kMillisecond);

void DrawCulledIsometricMap(benchmark::State& state) { DrawFrames(state, 18, GridLayout::Isometric); }
BENCHMARK(DrawCulledIsometricMap)->Unit(benchmark::kMillisecond);

// The merged outline of every cell square of the map, rebuilt after one tile changed.
void RebuildColliderOutline(benchmark::State& state) {
  Tilemap* map = MakeMap(kSide, GridLayout::Rectangle);
  auto* collider = map->gameObject()->AddComponent<TilemapCollider2D>();
  std::shared_ptr<TileBase> tile = map->GetTile({1, 0, 0});
  std::size_t loops = 0;
  for (auto _ : state) {
    map->SetTile({0, 0, 0}, map->HasTile({0, 0, 0}) ? nullptr : tile);
    loops = collider->outlines().size();
    benchmark::DoNotOptimize(loops);
  }
  state.counters["loops"] = static_cast<double>(loops);
  World::Clear();
}
BENCHMARK(RebuildColliderOutline)->Unit(benchmark::kMillisecond);

// A 256 × 256 map filled tile by tile, row by row: the store grows ahead of the tiles.
void FillMapTileByTile(benchmark::State& state) {
  auto tile = std::make_shared<Tile>();
  for (auto _ : state) {
    auto* map = GameObject::Create("Map")->AddComponent<Tilemap>();
    for (int y = 0; y < 256; ++y)
      for (int x = 0; x < 256; ++x) map->SetTile({x, y, 0}, tile);
    benchmark::DoNotOptimize(map->GetUsedTilesCount());
    Object::DestroyImmediate(map->gameObject());
  }
}
BENCHMARK(FillMapTileByTile)->Unit(benchmark::kMillisecond);

}  // namespace
