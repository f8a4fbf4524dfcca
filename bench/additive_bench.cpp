// The additive quads on the headless context at 1280 × 720, with allocation checks: a steady
// frame of 8 additive lights (each with its pooled quad), and the whole life of a paddle hit's
// burst of sparks (six additive lit sprites that light the light map and shine over the scene).
// Both must allocate nothing once the pool holds its quads. Frames are closed by glFinish so
// that the software rasterizer's work is counted.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include "allocation_counter.h"
#include "headless_start.h"
#include "engine/core/game_object.h"
#include "engine/core/player_loop.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "game/gameplay/paddle_sparks.h"
#include "lighting/manager/lighting_manager_2d.h"
#include "lighting/pipeline/mesh_renderer_manager.h"
#include "lighting/settings/lighting2d.h"
#include "lighting/source/lighting_source_2d.h"

namespace {

using namespace engine;

bool BuildScene(benchmark::State& state) {
  if (!bench::StartHeadless(state, 1280, 720)) return false;
  Graphics::Install();
  Lighting2D::ResetToDefaults();
  Lighting2D::commonSettings.drawAdditiveLights = true;
  LightingManager2D::initialized = true;  // the settings above, not the shipped profile
  bench::MainCamera(0, 0, 5.4f);
  LightingManager2D::Get();
  return true;
}

void RunFrame() {
  PlayerLoop::RunFrame();
  glFinish();
}

void TearDown() {
  World::Clear();
  Graphics::Uninstall();
}

// range(0): lights, 256-pixel buffers, spread along the view; range(1): additive (1) or not (0),
// to show what the quads cost.
void AdditiveLightsSteadyFrame(benchmark::State& state) {
  if (!BuildScene(state)) return;
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) {
    GameObject* go = GameObject::Create("Light");
    go->transform()->SetPosition({-8 + 16.0f * static_cast<float>(i) / static_cast<float>(count), 0, 0});
    auto* light = go->AddComponent<LightingSource2D>();
    light->lightSize = 2;
    light->textureSize = LightingSourceTextureSize::px256;
    light->additive = state.range(1) != 0;
  }
  for (int i = 0; i < 30; ++i) RunFrame();
  if (LightingMeshRenderer::GetCount() != (state.range(1) ? count : 0)) state.SkipWithError("one quad per additive light");
  {
    bench::AllocationCheck check(state);
    for (auto _ : state) RunFrame();
  }
  TearDown();
}
BENCHMARK(AdditiveLightsSteadyFrame)
    ->ArgNames({"lights", "additive"})
    ->Args({8, 0})
    ->Args({8, 1})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

// One iteration: a hit and the frames until its sparks are out again.
void PaddleHitSparks(benchmark::State& state) {
  if (!BuildScene(state)) return;
  GameObject* paddle = GameObject::Create("Paddle");
  paddle->transform()->SetPosition({8.2f, 0, 0});
  auto* sparks = paddle->AddComponent<PaddleSparks>();
  constexpr int kFramesPerHit = static_cast<int>(PaddleSparks::kLifetime * 60) + 2;
  auto hit = [&] {
    sparks->Burst({8, 0.5f}, {-1, 0});
    for (int i = 0; i < kFramesPerHit; ++i) RunFrame();
  };
  RunFrame();  // the paddle makes its sparks
  hit();       // the pool makes their quads
  {
    bench::AllocationCheck check(state);
    for (auto _ : state) hit();
  }
  state.counters["frames/hit"] = kFramesPerHit;
  if (sparks->bursting()) state.SkipWithError("the burst outlives its frames");
  TearDown();
}
BENCHMARK(PaddleHitSparks)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
