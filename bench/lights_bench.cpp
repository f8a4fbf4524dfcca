// CPU time of the match's lights' own frame (change checks, pooled buffers, the redraws of the
// moving ones, the light map and its overlay) on a scene holding only the camera and the
// match's four lights, on the headless context, closed by glFinish so that the software
// rasterizer's work is counted; allocations per frame as "allocs". The whole lit match frame is
// bench/ingame_bench.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cmath>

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
#include "game/scenes/in_game_lights.h"
#include "lighting/debug/lighting_debug.h"

namespace {

// Light-buffer redraws so far, whether or not the frames were closed into the totals.
long long Redraws() {
  for (int i = 0; i < LightingDebug::counterCount; ++i)
    if (LightingDebug::counters[i].value == &LightingDebug::LightBufferUpdates)
      return LightingDebug::total.counts[i] + LightingDebug::LightBufferUpdates;
  return 0;
}

// The match's lights alone: the court light stands still, the ball's and the paddles' lights
// move every frame (state.range(0) = 1) or stand still too (0).
void MatchLightsFrame(benchmark::State& state) {
  if (!bench::StartHeadless(state, 1280, 720)) return;
  engine::Graphics::Install();
  bench::MainCamera(0, 0, 5.4f);
  engine::GameObject* field = engine::GameObject::Create("Field");
  engine::GameObject* ball = engine::GameObject::Create("Ball");
  engine::GameObject* paddle1 = engine::GameObject::Create("Paddle Player 1");
  engine::GameObject* paddle2 = engine::GameObject::Create("Paddle Player 2");
  BuildInGameLights(field, ball, paddle1, paddle2);
  const bool moving = state.range(0) != 0;
  int frame = 0;
  auto step = [&] {
    if (moving) {
      const float t = static_cast<float>(frame) / 60;
      ball->transform()->SetPosition({6 * std::sin(t * 1.3f), 3 * std::sin(t * 2.1f), 0});
      paddle1->transform()->SetPosition({-8.2f, 2.5f * std::sin(t * 1.7f), 0});
      paddle2->transform()->SetPosition({8.2f, 2.5f * std::cos(t * 1.1f), 0});
    }
    ++frame;
    engine::PlayerLoop::RunFrame();
    glFinish();
  };
  for (int i = 0; i < 30; ++i) step();
  const long long redrawsBefore = Redraws();
  {
    bench::AllocationCheck check(state);
    for (auto _ : state) step();
  }
  state.counters["redraws"] =
      benchmark::Counter(double(Redraws() - redrawsBefore), benchmark::Counter::kAvgIterations);
  engine::World::Clear();
}
BENCHMARK(MatchLightsFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
