// CPU time of the match's lighting: the frame of the "InGame" scene with its lights, and the
// lights' own frame (change checks, pooled buffers, the redraws of the moving ones) on a scene
// holding only the camera and the match's four lights. Both on the headless context, closed by
// glFinish so that the software rasterizer's work is counted; allocations per frame as "allocs".
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cmath>

#include "allocation_counter.h"
#include "engine/audio/audio_system.h"
#include "engine/core/application.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/player_loop.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/physics2d.h"
#include "engine/platform/graphics_device.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/ui/ui_system.h"
#include "game/gameplay/global_game_state.h"
#include "game/scenes/in_game_lights.h"
#include "game/scenes/scenes.h"
#include "game/services/analytics/analytics.h"
#include "game/services/game_input.h"
#include "lighting/debug/lighting_debug.h"
#include "lighting/source/lighting_source_2d.h"

namespace {

bool SetUpEngine(benchmark::State& state) {
  if (!engine::GraphicsDevice::InitHeadless(1280, 720)) {
    state.SkipWithError("no headless OpenGL context");
    return false;
  }
  engine::Debug::SetStderrEnabled(false);
  engine::Resources::SetRoot(SHADEBALL_ASSETS_DIR);
  engine::Application::SetPersistentDataPath(std::filesystem::temp_directory_path() / "shadeball_lights_bench");
  engine::Time::UseFixedFrameTime(1.0 / 60);
  engine::Random::InitState(1);
  engine::Graphics::Install();
  return true;
}

// Light-buffer redraws so far, whether or not the frames were closed into the totals.
long long Redraws() {
  for (int i = 0; i < LightingDebug::counterCount; ++i)
    if (LightingDebug::counters[i].value == &LightingDebug::LightBufferUpdates)
      return LightingDebug::total.counts[i] + LightingDebug::LightBufferUpdates;
  return 0;
}

void LoadMatch() {
  engine::Time::timeScale = 1;
  engine::SceneManager::LoadScene("InGame");
  engine::SceneManager::ProcessPendingLoad();
}

// A whole frame of a two-player match under its lights (nobody at the controls).
void InGameLitFrame(benchmark::State& state) {
  if (!SetUpEngine(state)) return;
  engine::Physics2D::Install();
  engine::Input::Install();
  InstallGameInput();
  engine::UISystem::Install();
  engine::AudioSystem::Install();
  RegisterScenes();
  GlobalGameState::gGameMode = GameMode::MULTIPLAYER;
  LoadMatch();
  for (int i = 0; i < 60; ++i) engine::PlayerLoop::RunFrame();
  const long long redrawsBefore = Redraws();
  bench::AllocationCheck check(state, false);
  for (auto _ : state) {
    // An ended match freezes; a new one keeps the frames measured those of live play.
    if (engine::Time::timeScale == 0) {
      state.PauseTiming();
      long long since = bench::allocations.load();
      LoadMatch();
      engine::PlayerLoop::RunFrame();
      check.Exclude(since);
      state.ResumeTiming();
    }
    engine::PlayerLoop::RunFrame();
    glFinish();
  }
  state.counters["redraws"] =
      benchmark::Counter(double(Redraws() - redrawsBefore), benchmark::Counter::kAvgIterations);
  engine::World::Clear();
  Analytics::Shutdown();
}
BENCHMARK(InGameLitFrame)->Unit(benchmark::kMillisecond);

// The match's lights alone: the court light stands still, the ball's and the paddles' lights
// move every frame (state.range(0) = 1) or stand still too (0).
void MatchLightsFrame(benchmark::State& state) {
  if (!SetUpEngine(state)) return;
  engine::GameObject* camera = engine::GameObject::Create("Main Camera");
  camera->tag = "MainCamera";
  camera->transform()->SetPosition({0, 0, -10});
  camera->AddComponent<engine::Camera>()->orthographicSize = 5.4f;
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
