#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "engine/core/application.h"
#include "engine/core/debug.h"
#include "engine/core/player_loop.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "game/scenes/scenes.h"
#include "game/services/analytics/analytics.h"
#include "options.h"

namespace {

std::filesystem::path ExecutableDir(const char* argv0) {
  if (char* base = SDL_GetBasePath()) {
    std::filesystem::path dir = base;
    SDL_free(base);
    return dir;
  }
  return std::filesystem::absolute(argv0).parent_path();
}

void Configure(const Options& o, const char* argv0) {
  if (!o.logFile.empty() && !engine::Debug::OpenLogFile(o.logFile))
    engine::Debug::LogWarning("cannot open log file " + o.logFile);
  engine::Resources::SetRoot(o.assetsDir.empty() ? ExecutableDir(argv0) / "assets" : std::filesystem::path(o.assetsDir));
  if (!o.dataDir.empty()) engine::Application::SetPersistentDataPath(o.dataDir);
  if (o.seed) engine::Random::InitState(*o.seed);
  if (o.fixedDt > 0) engine::Time::UseFixedFrameTime(o.fixedDt);
}

// Builds the first scene before the first frame: the one asked for, else the menu.
bool StartScene(const Options& o) {
  RegisterScenes();
  if (o.mode) GlobalGameState::gGameMode = *o.mode;
  std::string name = !o.scene.empty() ? o.scene : engine::SceneManager::HasScene("Menu") ? "Menu" : "InGame";
  if (!engine::SceneManager::HasScene(name)) {
    std::fprintf(stderr, "shadeball: unknown scene '%s'\n", name.c_str());
    return false;
  }
  engine::SceneManager::LoadScene(name);
  engine::SceneManager::ProcessPendingLoad();
  return true;
}

void RunLoop(const Options& o) {
  using clock = std::chrono::steady_clock;
  const auto frameBudget = std::chrono::microseconds(16667);
  for (int frame = 0; o.frames < 0 || frame < o.frames; ++frame) {
    auto start = clock::now();
    engine::PlayerLoop::RunFrame();
    if (engine::Application::quitRequested()) break;
    // Without a swap interval to pace it, an interactive loop sleeps off the rest of its frame.
    if (o.fixedDt <= 0) std::this_thread::sleep_until(start + frameBudget);
  }
}

}  // namespace

int main(int argc, char** argv) {
  auto options = ParseOptions(argc, argv);
  if (!options) return 2;
  if (options->help) {
    std::fputs(UsageText(), stdout);
    return 0;
  }
  Configure(*options, argv[0]);
  if (!StartScene(*options)) return 2;
  RunLoop(*options);
  engine::World::Clear();
  Analytics::Shutdown();
  engine::Debug::CloseLogFile();
  return 0;
}
