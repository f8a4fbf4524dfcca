#include <SDL.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>

#include "engine/core/application.h"
#include "engine/core/debug.h"
#include "engine/core/player_loop.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "game/scenes/scenes.h"
#include "game/scenes/showcase_scene.h"
#include "game/services/live_reload.h"
#include "game/showcase/showcase_map.h"
#include "game/services/analytics/analytics.h"
#include "game/services/game_input.h"
#include "engine/platform/frame_loop.h"
#include "engine/platform/gl_context.h"
#include "engine/platform/graphics_device.h"
#include "engine/render/graphics.h"
#include "engine/render/screen.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/physics/physics2d.h"
#include "engine/audio/audio_system.h"
#include "lighting/settings/lighting2d.h"
#include "lighting/settings/lighting2d_settings_profile.h"
#include "engine/ui/ui_system.h"
#include "options.h"
#if SHADEBALL_INSPECTOR
#include "inspector/inspector.h"
#endif

namespace {

std::filesystem::path ExecutableDir(const char* argv0) {
  if (char* base = SDL_GetBasePath()) {
    std::filesystem::path dir = base;
    SDL_free(base);
    return dir;
  }
  return std::filesystem::absolute(argv0).parent_path();
}

// Why a folder cannot hold the player's files (made when missing), or "" when it can.
std::string DataFolderProblem(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) return "it cannot be made (" + error.message() + ")";
  if (!std::filesystem::is_directory(folder, error)) return "it is not a folder";
  if (::access(folder.c_str(), W_OK | X_OK) != 0) return std::string("it cannot be written (") + std::strerror(errno) + ")";
  return "";
}

// The log file and the data folder asked for must be usable; false after one clear line.
bool Configure(const Options& o, const char* argv0) {
  engine::Debug::SetVerbose(o.verbose);
  if (!o.logFile.empty() && !engine::Debug::OpenLogFile(o.logFile)) {
    const int why = errno;
    std::error_code error;
    const auto folder = std::filesystem::absolute(o.logFile, error).parent_path();
    std::fprintf(stderr, "shadeball: cannot open log file '%s' (%s)\n", o.logFile.c_str(),
                 std::filesystem::is_directory(folder, error) ? std::strerror(why) : "its folder does not exist");
    return false;
  }
  if (!o.dataDir.empty()) {
    if (std::string problem = DataFolderProblem(o.dataDir); !problem.empty()) {
      std::fprintf(stderr, "shadeball: cannot use data folder '%s': %s\n", o.dataDir.c_str(), problem.c_str());
      return false;
    }
    engine::Application::SetPersistentDataPath(o.dataDir);
  }
  engine::Resources::SetRoot(o.assetsDir.empty() ? ExecutableDir(argv0) / "assets" : std::filesystem::path(o.assetsDir));
  if (o.seed) engine::Random::InitState(*o.seed);
  if (o.fixedDt > 0) engine::Time::UseFixedFrameTime(o.fixedDt);
  return true;
}

// The assets root must hold at least the interface font and the English texts; without
// them every picture and text would be missing. False after one clear line on stderr.
bool CheckAssets() {
  const auto& root = engine::Resources::root();
  std::error_code error;
  if (!std::filesystem::is_directory(root, error)) {
    std::fprintf(stderr, "shadeball: no assets folder at '%s' (see --assets)\n", root.string().c_str());
    return false;
  }
  std::string missing;
  if (!engine::Resources::Find("Fonts/DejaVuSans", {".ttf"})) missing += " Fonts/DejaVuSans.ttf";
  if (!engine::Resources::Find("Languages/localizedText_en", {"", ".json", ".txt"}))
    missing += " Languages/localizedText_en.json";
  if (missing.empty()) return true;
  std::fprintf(stderr, "shadeball: '%s' is not an assets folder, it lacks%s (see --assets)\n", root.string().c_str(),
               missing.c_str());
  return false;
}

// A map given with --map must be one the showcase can light; false after one clear line naming it.
bool CheckMap(const Options& o) {
  if (o.mapFile.empty()) return true;
  std::error_code error;
  const std::filesystem::path file = std::filesystem::absolute(o.mapFile, error);
  // The map's own folder bounds what it may name: its tile sets and pictures lie there.
  auto result = ShowcaseMap::Read(file, file.parent_path());
  if (!result.ok()) {
    std::fprintf(stderr, "shadeball: %s\n", result.error.c_str());
    return false;
  }
  SetShowcaseMap(file);
  return true;
}

// The lighting profile asked for becomes the one every lighting manager applies. The name
// names a profile of the assets' Profiles folder and nothing outside it; an unknown one is
// refused with one clear line (false; with --keep-going the default profile is kept).
bool ChooseLightingProfile(const Options& o) {
  if (o.lightingProfile.empty()) return true;
  const std::string& name = o.lightingProfile;
  auto profile = Lighting2DSettingsProfile::LoadNamed(name);
  if (!profile) {
    std::fprintf(stderr, "shadeball: unknown lighting profile '%s' (the profiles are in %s)\n", name.c_str(),
                 (engine::Resources::root() / "Profiles").string().c_str());
    return o.keepGoing;
  }
  Lighting2D::profile = std::move(profile);
  return true;
}

// Builds the first scene before the first frame: the one asked for, else (or, with
// --keep-going, when it is unknown) the menu.
bool StartScene(const Options& o) {
  RegisterScenes();
  if (o.mode) GlobalGameState::gGameMode = *o.mode;
  std::string name = !o.scene.empty() ? o.scene : engine::SceneManager::HasScene("Menu") ? "Menu" : "InGame";
  std::string known;
  for (const std::string& scene : engine::SceneManager::SceneNames()) {
    if (SameName(scene, name)) name = scene;
    known += (known.empty() ? "" : ", ") + scene;
  }
  if (!engine::SceneManager::HasScene(name)) {
    std::fprintf(stderr, "shadeball: unknown scene '%s' (the scenes: %s)\n", name.c_str(), known.c_str());
    if (!o.keepGoing || !engine::SceneManager::HasScene("Menu")) return false;
    name = "Menu";
  }
  engine::SceneManager::LoadScene(name);
  engine::SceneManager::ProcessPendingLoad();
  return true;
}

// One frame of the run; false once the frames asked for are done or the player quit.
bool RunFrame(const Options& o, int& framesRun) {
  if (o.frames >= 0 && framesRun >= o.frames) return false;
  engine::PlayerLoop::RunFrame();
  ++framesRun;
  return !engine::Application::quitRequested();
}

// After the last frame: the screenshot asked for, then everything is let go. The exit status.
int Finish(const Options& o) {
  int status = 0;
  if (!o.screenshot.empty() && !engine::ScreenCapture::SaveScreenshot(o.screenshot)) status = 1;
#if SHADEBALL_INSPECTOR
  Inspector::Shutdown();
#endif
  engine::World::Clear();
  engine::Resources::UnloadAll();
  Analytics::Shutdown();
  engine::GraphicsDevice::Shutdown();
  engine::Debug::CloseLogFile();
  return status;
}

// Opens the window or the off-screen context; false after one clear line on stderr.
bool StartGraphics(const Options& o) {
  engine::Application::isHeadless = o.headless;
  if (o.headless) {
    if (engine::GraphicsDevice::InitHeadless(o.width, o.height)) return true;
    std::fputs("shadeball: cannot create an off-screen OpenGL 3.3 context\n", stderr);
    return false;
  }
  if (!engine::platform::HasDisplay() || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    std::fputs("shadeball: no display found (DISPLAY/WAYLAND_DISPLAY unset); use --headless to render off-screen\n",
               stderr);
    return false;
  }
  if (engine::GraphicsDevice::InitWindowed(o.width, o.height, "Shadeball")) return true;
  std::fprintf(stderr, "shadeball: cannot open an %s window\n", engine::platform::ContextName());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  auto options = ParseOptions(argc, argv);
  if (!options) return 2;
  if (options->help) {
    std::fputs(UsageText(), stdout);
    return 0;
  }
  if (!Configure(*options, argv[0])) return 2;
  if (!CheckAssets()) return 1;
  if (!ChooseLightingProfile(*options)) return 2;
  engine::Physics2D::Install();
  engine::Input::Install();
  InstallGameInput();
  if (!options->inputFile.empty() && !engine::InputScript::Load(options->inputFile)) return 1;
  if (!StartGraphics(*options)) return 1;
  engine::Graphics::Install();
  engine::UISystem::Install();
  engine::AudioSystem::Install();
  if (!CheckMap(*options)) return 2;
  if (options->watch) LiveReload::Install();
#if SHADEBALL_INSPECTOR
  Inspector::Install();
#endif
  if (!StartScene(*options)) return 2;
  static int status = 0;  // the browser's loop outlives main
  engine::platform::RunFrameLoop([o = *options, framesRun = 0]() mutable { return RunFrame(o, framesRun); },
                                 [o = *options] { status = Finish(o); }, options->fixedDt <= 0);
  return status;
}
