// CPU time and allocations of the day pass on the headless context at 1280 × 720: 50 day-lit
// sprite colliders (each casting its sprite outline's sun shadow with a soft edge and masking
// itself) and a 64 × 64 rectangle tile map with every other cell filled, under a sun at -50°
// with the darkness lift on. Compared with the same scene with day shadows off; the colliders
// stand still or all move every frame. Frames are closed by glFinish so that the software
// rasterizer's work is counted. Once the shadow caches are warm a frame allocates nothing.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cmath>
#include <memory>
#include <vector>

#include "allocation_counter.h"
#include "headless_start.h"
#include "engine/core/game_object.h"
#include "engine/core/player_loop.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "lighting/collider/lighting_collider_2d.h"
#include "lighting/daylighting/day_lighting_shadow.h"
#include "lighting/daylighting/day_lighting_tilemap.h"
#include "lighting/manager/lighting_manager_2d.h"
#include "lighting/settings/lighting2d.h"
#include "lighting/tilemap/lighting_tilemap_collider_2d.h"

namespace {

using namespace engine;

// A 32 × 32 opaque sprite at 32 pixels per unit with a rounded outline of 8 points.
std::shared_ptr<Sprite> CasterSprite() {
  auto texture = std::make_shared<Texture2D>(32, 32);
  std::vector<Color32> pixels(32 * 32, Color32{255, 255, 255, 255});
  texture->SetPixels32(pixels);
  texture->Apply();
  auto sprite = Sprite::Create(texture, {0, 0, 32, 32}, {0.5f, 0.5f}, 32);
  sprite->SetPhysicsShapePixels({{{8, 0}, {24, 0}, {32, 8}, {32, 24}, {24, 32}, {8, 32}, {0, 24}, {0, 8}}});
  return sprite;
}

std::vector<LightingCollider2D*> BuildScene(benchmark::State& state) {
  std::vector<LightingCollider2D*> casters;
  if (!bench::StartHeadless(state, 1280, 720)) return casters;
  Graphics::Install();
  Lighting2D::ResetToDefaults();
  LightingManager2D::initialized = true;  // the settings below, not the shipped profile
  Lighting2D::commonSettings.darknessColor = {0.55f, 0.53f, 0.47f, 1};
  Lighting2D::commonSettings.drawSunPenumbra = true;
  Lighting2D::dayLightingSettings = {true, -50, 0.75f, 0.25f};
  DayLightingShadowShape::Clear();
  DayLightingTilemap::Clear();

  bench::MainCamera(0, 0, 9);

  const auto sprite = CasterSprite();
  for (int i = 0; i < 50; ++i) {
    auto* go = GameObject::Create("Caster");
    go->transform()->SetPosition({-13.5f + (i % 10) * 3.0f, -6 + (i / 10) * 3.0f, 0});
    go->AddComponent<SpriteRenderer>()->sprite = sprite;
    auto* id = go->AddComponent<LightingCollider2D>();
    id->shape.colliderType = ColliderType::SpriteCustomPhysicsShape;
    id->dayHeight = true;
    id->generateDayMask = true;
    id->height = 1;
    casters.push_back(id);
  }
  auto* mapObject = GameObject::Create("Map");
  mapObject->transform()->SetPosition({-32, -32, 0});
  auto* map = mapObject->AddComponent<LightingTilemapCollider2D>();
  map->dayHeight = true;
  map->height = 1;
  map->area.size = {64, 64, 1};
  map->map = std::make_unique<LightingTilemapCollider2D::CellArray>(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = (y % 2); x < 64; x += 2) map->map->Set(x, y, std::make_unique<LightingTile>());
  LightingManager2D::Get();
  return casters;
}

void MoveCasters(const std::vector<LightingCollider2D*>& casters, int frame) {
  for (std::size_t i = 0; i < casters.size(); ++i) {
    const float a = 6.2831853f * frame / 120 + static_cast<float>(i);
    Vector3 p = casters[i]->transform()->position();
    casters[i]->transform()->SetPosition({-13.5f + (i % 10) * 3.0f + 0.5f * std::cos(a),
                                          -6 + (i / 10) * 3.0f + 0.5f * std::sin(a), p.z});
  }
}

// range(0): day shadows on (1) or off (0); range(1): the casters move every frame.
void DayPass(benchmark::State& state) {
  const auto casters = BuildScene(state);
  if (casters.empty()) return;
  Lighting2D::dayLightingSettings.drawDayShadows = state.range(0) != 0;
  const bool moving = state.range(1) != 0;
  int frame = 0;
  auto step = [&] {
    if (moving) MoveCasters(casters, frame++);
    PlayerLoop::RunFrame();
    glFinish();
  };
  for (int i = 0; i < 30; ++i) step();
  {
    bench::AllocationCheck check(state);
    for (auto _ : state) step();
  }
  World::Clear();
  Graphics::Uninstall();
}
BENCHMARK(DayPass)
    ->ArgNames({"day", "moving"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

}  // namespace
