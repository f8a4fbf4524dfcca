// The scriptable pipeline's frame, against the standard one's, on the headless context at 1280 × 720, with the allocation
// check: 8 lights, each with a scene quad in front of the light map's camera, over 100 box
// casters that circle (every light's shadow mesh is rebuilt every frame) or stand still (no
// mesh is rebuilt). Frames are closed by glFinish so that the software rasterizer's work counts.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cmath>
#include <vector>

#include "allocation_counter.h"
#include "headless_start.h"
#include "engine/core/game_object.h"
#include "engine/core/player_loop.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider2d.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "lighting/collider/lighting_collider_2d.h"
#include "lighting/manager/lighting_manager_2d.h"
#include "lighting/pipeline/buffer_lighting_source_renderer.h"
#include "lighting/settings/lighting2d.h"
#include "lighting/source/lighting_source_2d.h"

namespace {

using namespace engine;

constexpr int kLights = 8;
constexpr int kCasters = 100;

// range(0): casters moving (1) or still (0); range(1): the scriptable pipeline (1), or the
// standard one (0) for comparison.
void ScriptablePipelineFrame(benchmark::State& state) {
  if (!bench::StartHeadless(state, 1280, 720)) return;
  Graphics::Install();
  Lighting2D::ResetToDefaults();
  Lighting2D::renderingPipeline = state.range(1) ? RenderingPipeline::Scriptable : RenderingPipeline::Standard;
  LightingManager2D::initialized = true;  // the settings above, not the shipped profile
  bench::MainCamera(20, 11.25f, 11.25f);
  LightingManager2D::Get();
  for (int i = 0; i < kLights; ++i) {
    GameObject* go = GameObject::Create("Light");
    go->transform()->SetPosition({5 + 10.0f * static_cast<float>(i % 4), 5.6f + 11.25f * static_cast<float>(i / 4), 0});
    auto* light = go->AddComponent<LightingSource2D>();
    light->lightSize = 10;
    light->textureSize = LightingSourceTextureSize::px512;
    GameObject::Create("Light Quad")->AddComponent<BufferLightingSourceRenderer>();
  }
  std::vector<Transform*> casters;
  for (int i = 0; i < kCasters; ++i) {
    GameObject* go = GameObject::Create("Box");
    go->transform()->SetPosition({1.5f + 37.0f * static_cast<float>(i % 10) / 9, 1.5f + 19.5f * static_cast<float>(i / 10) / 9, 0});
    go->AddComponent<BoxCollider2D>()->SetSize({1, 1});
    go->AddComponent<LightingCollider2D>();
    casters.push_back(go->transform());
  }
  std::vector<Vector3> base;
  for (Transform* t : casters) base.push_back(t->position());
  const bool moving = state.range(0) != 0;
  int frame = 0;
  auto step = [&] {
    if (moving)
      for (std::size_t i = 0; i < casters.size(); ++i) {
        const float a = 6.2831853f * static_cast<float>(frame) / 120 + static_cast<float>(i);
        casters[i]->SetPosition({base[i].x + 0.5f * std::cos(a), base[i].y + 0.5f * std::sin(a), 0});
      }
    ++frame;
    PlayerLoop::RunFrame();
    glFinish();
  };
  // A whole circle of the casters first, so that every collected list and mesh has reached the
  // largest size the motion gives it.
  for (int i = 0; i < 130; ++i) step();
  {
    bench::AllocationCheck check(state);
    for (auto _ : state) step();
  }
  World::Clear();
  Graphics::Uninstall();
  Lighting2D::ResetToDefaults();
}
BENCHMARK(ScriptablePipelineFrame)
    ->ArgNames({"moving", "scriptable"})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

}  // namespace
