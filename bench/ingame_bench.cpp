// CPU time of one frame of the "InGame" scene on the headless context: input, physics, the
// match's updates, the sprites and the interface drawn. The baseline that the lighting's cost
// is measured against. Where the lighting inspector is built in, it is installed: closed
// (/0) the frame must allocate nothing; open (/1) shows what drawing it costs.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include "allocation_counter.h"
#include "headless_start.h"
#include "engine/audio/audio_system.h"
#include "engine/core/application.h"
#include "engine/core/debug.h"
#include "engine/core/player_loop.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/physics2d.h"
#include "engine/platform/graphics_device.h"
#include "engine/render/graphics.h"
#include "engine/ui/ui_system.h"
#include "game/gameplay/global_game_state.h"
#include "game/scenes/scenes.h"
#include "game/services/analytics/analytics.h"
#include "game/services/game_input.h"
#if SHADEBALL_INSPECTOR
#include "inspector/inspector.h"
#endif

namespace {

void LoadMatch() {
  engine::Time::timeScale = 1;
  engine::SceneManager::LoadScene("InGame");
  engine::SceneManager::ProcessPendingLoad();
}

void InGameFrame(benchmark::State& state) {
  if (!bench::StartHeadless(state, 1280, 720)) return;
  engine::Application::SetPersistentDataPath(std::filesystem::temp_directory_path() / "shadeball_ingame_bench");
  engine::Random::InitState(1);
  engine::Physics2D::Install();
  engine::Input::Install();
  InstallGameInput();
  engine::Graphics::Install();
  engine::UISystem::Install();
  engine::AudioSystem::Install();
  RegisterScenes();
  GlobalGameState::gGameMode = GameMode::MULTIPLAYER;
  LoadMatch();
  const bool inspectorOpen = state.range(0) != 0;
#if SHADEBALL_INSPECTOR
  Inspector::Install();
  Inspector::SetOpen(inspectorOpen);
#endif
  for (int i = 0; i < 60; ++i) engine::PlayerLoop::RunFrame();  // textures and glyphs in place
  {
    // Steady play allocates nothing (the inspector closed): any allocation fails the benchmark.
    bench::AllocationCheck check(state, !inspectorOpen);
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
  }
#if SHADEBALL_INSPECTOR
  Inspector::SetOpen(false);
#endif
  engine::World::Clear();
  Analytics::Shutdown();
}
#if SHADEBALL_INSPECTOR
BENCHMARK(InGameFrame)->ArgName("inspector")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
#else
BENCHMARK(InGameFrame)->ArgName("inspector")->Arg(0)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace
