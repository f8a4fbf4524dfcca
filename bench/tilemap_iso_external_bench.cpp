// Isometric and external-editor tile maps in the lighting. Walk: one light's shadow and
// shape-mask walk over a map of n × n cells (state.range(0)), isometric (range(1) = 0) or
// external-editor (1), CPU only (nothing is rasterized); the walks visit only the cells within
// the light's reach, so the time does not grow with the map. Frame: the whole lighting frame of
// a 128 × 128 map with 8 moving lights (every buffer redrawn every frame) on the headless
// context with sprite masks, closed by glFinish. Both report allocations per iteration as
// "allocs" and fail unless there are none.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cmath>
#include <memory>
#include <vector>

#include "allocation_counter.h"
#include "headless_start.h"
#include "engine/core/game_object.h"
#include "engine/core/player_loop.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/gl.h"
#include "engine/render/graphics.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/tilemap/grid.h"
#include "engine/tilemap/tile.h"
#include "engine/tilemap/tilemap.h"
#include "lighting/buffer/lighting_buffer_2d.h"
#include "lighting/debug/lighting_debug.h"
#include "lighting/settings/lighting2d.h"
#include "lighting/source/lighting_source_2d.h"
#include "lighting/tilemap/lighting_buffer_ste.h"
#include "lighting/tilemap/lighting_buffer_tilemap_isometric.h"
#include "lighting/tilemap/lighting_tilemap_tiled.h"

namespace {

using Map = LightingTilemapCollider2D;

std::shared_ptr<engine::Sprite> TileSprite(bool isometric) {
  auto texture = std::make_shared<engine::Texture2D>(16, 16);
  texture->SetPixels32(std::vector<engine::Color32>(256, {200, 200, 200, 255}));
  texture->Apply();
  return engine::Sprite::Create(texture, {0, 0, 16, isometric ? 8.0f : 16.0f}, {0.5f, 0.5f}, 16);
}

// Rooms of 8 × 8 cells: walls along every eighth row and column with a door in the middle of
// each side, and a pillar in every room.
bool Wall(int x, int y) {
  const int rx = x % 8, ry = y % 8;
  if (rx == 0 || ry == 0) return rx != 4 && ry != 4;
  return rx == 3 && ry == 5;
}

// The rooms lit as an isometric map (cells 1 × 0.5) or an external-editor map (unit cells).
Map* Rooms(int size, bool isometric, Map::MaskType mask) {
  engine::GameObject* object = engine::GameObject::Create("Rooms");
  auto* grid = object->AddComponent<engine::Grid>();
  if (isometric) {
    grid->SetCellLayout(engine::GridLayout::Isometric);
    grid->SetCellSize({1, 0.5f, 0});
  }
  engine::Tilemap* tilemap = object->AddComponent<engine::Tilemap>();
  auto tile = std::make_shared<engine::Tile>(TileSprite(isometric));
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x)
      if (Wall(x, y)) tilemap->SetTile({x, y, 0}, tile);
  LightingTilemapTiled::Settings settings;
  settings.maskType = mask;
  return LightingTilemapTiled::Light(*tilemap, settings).front();
}

// The world point of cell (x, y) of the rooms.
engine::Vector2 CellPoint(bool isometric, float x, float y) {
  return isometric ? engine::Vector2{0.5f * (x - y), 0.25f * (x + y)} : engine::Vector2{x, y};
}

// Light i of 8 circles around its own centre of a 4 × 2 layout over the middle of the map.
engine::Vector3 LightAt(bool isometric, int i, int frame, float middle) {
  const float a = 6.2831855f * static_cast<float>(frame) / 120 + static_cast<float>(i);
  const engine::Vector2 c =
      CellPoint(isometric, middle - 15 + 10 * static_cast<float>(i % 4), middle - 5 + 10 * static_cast<float>(i / 4));
  return {c.x + 1.5f * std::cos(a), c.y + 1.5f * std::sin(a), 0};
}

void Walk(benchmark::State& state) {
  engine::Debug::SetStderrEnabled(false);
  const int size = static_cast<int>(state.range(0));
  const bool isometric = state.range(1) == 0;
  Map* id = Rooms(size, isometric, Map::MaskType::Tile);
  LightingSource2D* light = engine::GameObject::Create("Light")->AddComponent<LightingSource2D>();
  light->lightSize = 10;
  auto* buffer = engine::GameObject::Create("Buffer")->AddComponent<LightingBuffer2D>();
  buffer->lightSource = light;
  const float middle = static_cast<float>(size) / 2;
  int frame = 0;
  auto walk = [&] {
    light->transform()->SetPosition(LightAt(isometric, frame % 8, frame, middle));
    ++frame;
    engine::GL::Begin(engine::GL::TRIANGLES);
    if (isometric) {
      LightingBufferTilemapIsometric::Shadow(*buffer, *id, light->lightSize * 1.4142135f, 0);
      LightingBufferTilemapIsometric::MaskShape(*buffer, *id, 0);
    } else {
      LightingBufferSTE::Shadow(*buffer, *id, light->lightSize * 1.4142135f, 0);
      LightingBufferSTE::MaskShape(*buffer, *id, 0);
    }
    engine::GL::End();
  };
  for (int i = 0; i < 120; ++i) walk();  // a whole turn: geometry cached, vertex storage grown
  const int shadows = LightingDebug::shadowGenerations;
  {
    bench::AllocationCheck check(state);
    for (auto _ : state) walk();
  }
  state.counters["shadows"] = benchmark::Counter(double(LightingDebug::shadowGenerations - shadows),
                                                 benchmark::Counter::kAvgIterations);
  engine::World::Clear();
}
BENCHMARK(Walk)->ArgsProduct({{128, 1024}, {0, 1}})->ArgNames({"cells", "external"})->Unit(benchmark::kMicrosecond);

void Frame(benchmark::State& state) {
  if (!bench::StartHeadless(state, 1280, 720)) return;
  engine::Graphics::Install();
  Lighting2D::lightingSourceSettings.fixedLightTextureSize = LightingSourceTextureSize::px256;
  Lighting2D::atlasSettings.lightingSpriteAtlas = false;  // isometric masks draw without the atlas
  const bool isometric = state.range(0) == 0;
  const engine::Vector2 middle = CellPoint(isometric, 64, 64);
  bench::MainCamera(middle.x, middle.y, 11.25f);
  Rooms(128, isometric, Map::MaskType::Sprite);
  std::vector<LightingSource2D*> lights;
  for (int i = 0; i < 8; ++i) {
    LightingSource2D* light = engine::GameObject::Create("Light")->AddComponent<LightingSource2D>();
    light->lightSize = 10;
    lights.push_back(light);
  }
  int frame = 0;
  auto step = [&] {
    for (int i = 0; i < 8; ++i) lights[i]->transform()->SetPosition(LightAt(isometric, i, frame, 64));
    ++frame;
    engine::PlayerLoop::RunFrame();
    glFinish();
  };
  for (int i = 0; i < 120; ++i) step();  // one whole turn of the lights
  {
    bench::AllocationCheck check(state);
    for (auto _ : state) step();
  }
  engine::World::Clear();
  engine::Graphics::Uninstall();
}
BENCHMARK(Frame)->Arg(0)->Arg(1)->ArgNames({"external"})->Unit(benchmark::kMillisecond);

}  // namespace
