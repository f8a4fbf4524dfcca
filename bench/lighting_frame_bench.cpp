// CPU time and allocations of the lighting frame without any light, on the headless context at
// 1280 × 720: a camera over a full-screen picture, the manager, its light map and the overlay
// multiplying it over the picture. Compared with the same scene with the light map switched off,
// at light-map scales 1 and 0.5, and with the debug overlay shown. Frames are closed by glFinish
// so that the software rasterizer's work is counted; a steady frame allocates nothing.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <memory>
#include <vector>

#include "allocation_counter.h"
#include "headless_start.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/player_loop.h"
#include "engine/core/resources.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/platform/graphics_device.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "lighting/manager/lighting_manager_2d.h"
#include "lighting/settings/lighting2d.h"

namespace {

using namespace engine;

bool BuildScene(benchmark::State& state) {
  if (!bench::StartHeadless(state, 1280, 720)) return false;
  Graphics::Install();
  Lighting2D::ResetToDefaults();
  LightingManager2D::initialized = true;  // the settings below, not the shipped profile

  bench::MainCamera(0, 0, 3.6f);
  auto texture = std::make_shared<Texture2D>(1280, 720);
  std::vector<Color32> pixels(1280 * 720, Color32{180, 150, 120, 255});
  texture->SetPixels32(pixels);
  texture->Apply();
  auto* picture = GameObject::Create("Picture")->AddComponent<SpriteRenderer>();
  picture->sprite = Sprite::Create(texture, {0, 0, 1280, 720}, {0.5f, 0.5f}, 100);
  picture->sortingOrder = -10;
  return true;
}

void RunFrame() {
  PlayerLoop::RunFrame();
  glFinish();
}

// range(0): light map on (1) or off (0); range(1): light-map scale in percent; range(2): debug overlay.
void LightingFrameWithoutLights(benchmark::State& state) {
  if (!BuildScene(state)) return;
  Lighting2D::commonSettings.darknessBuffer = state.range(0) != 0;
  Lighting2D::commonSettings.lightingResolution = static_cast<float>(state.range(1)) / 100;
  LightingManager2D::Get()->debug = state.range(2) != 0;
  for (int i = 0; i < 30; ++i) RunFrame();
  {
    bench::AllocationCheck check(state);
    for (auto _ : state) RunFrame();
  }
  World::Clear();
  Graphics::Uninstall();
}
BENCHMARK(LightingFrameWithoutLights)
    ->ArgNames({"lightMap", "scale%", "debug"})
    ->Args({0, 100, 0})
    ->Args({1, 100, 0})
    ->Args({1, 50, 0})
    ->Args({1, 50, 1})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

}  // namespace
