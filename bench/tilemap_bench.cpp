// Rectangle tile maps in the lighting. TilemapWalk: one light's shadow and shape-mask walk over a
// map of n × n cells (state.range(0)), CPU only (no context: nothing is rasterized); its time
// depends on the light's reach, not on the size of the map. TilemapFrame: the whole lighting frame
// of a 128 × 128 map with 8 moving lights (every buffer redrawn every frame) on the headless
// context, closed by glFinish; masks by tile sprite (state.range(0) = 1) or none (0). Both
// report allocations per iteration as "allocs" and fail unless there are none.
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
#include "lighting/tilemap/lighting_buffer_tilemap_rectangle.h"
#include "lighting/tilemap/lighting_tilemap_collider_2d.h"

namespace {

using Map = LightingTilemapCollider2D;

std::shared_ptr<engine::Sprite> TileSprite() {
  auto texture = std::make_shared<engine::Texture2D>(16, 16);
  texture->SetPixels32(std::vector<engine::Color32>(256, {200, 200, 200, 255}));
  texture->Apply();
  return engine::Sprite::Create(texture, {0, 0, 16, 16}, {0.5f, 0.5f}, 16);
}

// Rooms of 8 × 8 cells: walls along every eighth row and column with a door in the middle of
// each side, and a pillar in every room.
bool Wall(int x, int y) {
  const int rx = x % 8, ry = y % 8;
  if (rx == 0 || ry == 0) return rx != 4 && ry != 4;
  return rx == 3 && ry == 5;
}

engine::Tilemap* Rooms(int size, const std::shared_ptr<engine::Sprite>& sprite) {
  engine::GameObject* object = engine::GameObject::Create("Rooms");
  object->AddComponent<engine::Grid>();
  engine::Tilemap* tilemap = object->AddComponent<engine::Tilemap>();
  auto tile = std::make_shared<engine::Tile>(sprite);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x)
      if (Wall(x, y)) tilemap->SetTile({x, y, 0}, tile);
  return tilemap;
}

// Light i of 8 circles around its own centre of a 4 × 2 layout over the middle of the map.
engine::Vector3 LightAt(int i, int frame, float centreX, float centreY) {
  const float a = 6.2831855f * static_cast<float>(frame) / 120 + static_cast<float>(i);
  const float x = centreX - 15 + 10 * static_cast<float>(i % 4), y = centreY - 5 + 10 * static_cast<float>(i / 4);
  return {x + 1.5f * std::cos(a), y + 1.5f * std::sin(a), 0};
}

void TilemapWalk(benchmark::State& state) {
  engine::Debug::SetStderrEnabled(false);
  const int size = static_cast<int>(state.range(0));
  Map* id = Rooms(size, TileSprite())->gameObject()->AddComponent<Map>();
  id->maskType = Map::MaskType::Tile;
  LightingSource2D* light = engine::GameObject::Create("Light")->AddComponent<LightingSource2D>();
  light->lightSize = 10;
  auto* buffer = engine::GameObject::Create("Buffer")->AddComponent<LightingBuffer2D>();
  buffer->lightSource = light;
  const float middle = static_cast<float>(size) / 2;
  int frame = 0;
  auto walk = [&] {
    light->transform()->SetPosition(LightAt(frame % 8, frame, middle, middle));
    ++frame;
    engine::GL::Begin(engine::GL::TRIANGLES);
    LightingBufferTilemapRectangle::Shadow(*buffer, *id, light->lightSize * 1.4142135f, 0);
    LightingBufferTilemapRectangle::MaskShape(*buffer, *id, 0);
    engine::GL::End();
  };
  for (int i = 0; i < 120; ++i) walk();  // a whole turn: geometry cached, vertex storage grown
  const int shadows = LightingDebug::shadowGenerations, culled = LightingDebug::culled;
  {
    bench::AllocationCheck check(state);
    for (auto _ : state) walk();
  }
  state.counters["shadows"] = benchmark::Counter(double(LightingDebug::shadowGenerations - shadows),
                                                 benchmark::Counter::kAvgIterations);
  state.counters["culled"] =
      benchmark::Counter(double(LightingDebug::culled - culled), benchmark::Counter::kAvgIterations);
  engine::World::Clear();
}
BENCHMARK(TilemapWalk)->Arg(128)->Arg(1024)->Unit(benchmark::kMicrosecond);

void TilemapFrame(benchmark::State& state) {
  if (!bench::StartHeadless(state, 1280, 720)) return;
  engine::Graphics::Install();
  Lighting2D::lightingSourceSettings.fixedLightTextureSize = LightingSourceTextureSize::px256;
  bench::MainCamera(64, 64, 11.25f);
  Map* id = Rooms(128, TileSprite())->gameObject()->AddComponent<Map>();
  id->maskType = state.range(0) ? Map::MaskType::Sprite : Map::MaskType::None;
  std::vector<LightingSource2D*> lights;
  for (int i = 0; i < 8; ++i) {
    LightingSource2D* light = engine::GameObject::Create("Light")->AddComponent<LightingSource2D>();
    light->lightSize = 10;
    lights.push_back(light);
  }
  int frame = 0;
  auto step = [&] {
    for (int i = 0; i < 8; ++i) lights[i]->transform()->SetPosition(LightAt(i, frame, 64, 64));
    ++frame;
    engine::PlayerLoop::RunFrame();
    glFinish();
  };
  // One whole turn of the lights: the vertex storage has grown to the largest batch by then.
  for (int i = 0; i < 120; ++i) step();
  {
    bench::AllocationCheck check(state);
    for (auto _ : state) step();
  }
  engine::World::Clear();
  engine::Graphics::Uninstall();
}
BENCHMARK(TilemapFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
