// Whole frames of the game's own scenes on the headless context, as the game runs them: the
// Showcase and the lit two-player match, at 1920 × 1080 by default. One CSV line per scene:
//   scene,width,height,frames,ms_median,ms_min,fps_of_median,main_cpu_ms_median,ms_mean,fps_of_mean
// Wall milliseconds per frame (the engine's frame and everything it drew, finished with
// glFinish), median and minimum over the measured frames after the warm-up, the median CPU
// time of the main thread in a frame: the engine's own work and the driver's on that thread
// (on the software renderer the rasteriser threads' share is the rest), and the mean frame:
// the frame rate a player sees, the occasional longer frame included. The run is the
// one `shadeball --headless --fixed-dt 0.02 --seed 3` makes, so its pictures are the game's.
//
//   scene_frame_bench                         Showcase, then the match
//   scene_frame_bench --scene Showcase        one scene (Showcase or InGame)
//   --resolution WxH (1920x1080), --frames N (1500), --warmup N (30), --png FILE (last frame)
//   --fill    instead of timing, the fragments and draws per frame of each kind of pass
//   --counts  after timing, every lighting counter per measured frame (LightingDebug) and the
//             copies of render targets made for sampling
//   --back-to-back  frames are not finished one by one: the driver runs a frame while the game
//             builds the next, as the game itself runs them, and the mean is the game's rate
//   --no-target-copies  render targets drawn in an earlier frame are sampled themselves, not
//             from copies (RenderTexture), to compare the two
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

#include "fill_counter.h"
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
#include "engine/render/render_texture.h"
#include "engine/render/screen.h"
#include "engine/ui/ui_system.h"
#include "game/gameplay/global_game_state.h"
#include "game/scenes/scenes.h"
#include "game/services/game_input.h"
#include "lighting/debug/lighting_debug.h"

namespace {

struct Run {
  std::string scene;
  int width = 1920, height = 1080, frames = 1500, warmup = 30;
  const char* png = nullptr;
  bool fill = false;
  bool counts = false;
};

void Start(const std::string& scene) {
  engine::Random::InitState(3);
  engine::Time::timeScale = 1;
  if (scene == "InGame") GlobalGameState::gGameMode = GameMode::MULTIPLAYER;
  engine::SceneManager::LoadScene(scene);
  engine::SceneManager::ProcessPendingLoad();
}

double ThreadMilliseconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double Median(std::vector<double>& values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// The lighting counters of the frames closed since `from` (a copy of LightingDebug::total taken
// when LightingDebug::frames was `fromFrames`), a line each, as the average per frame.
void PrintCounts(const LightingDebug::Snapshot& from, std::int64_t fromFrames) {
  const double frames = static_cast<double>(std::max<std::int64_t>(1, LightingDebug::frames - fromFrames));
  for (int i = 0; i < LightingDebug::counterCount; ++i)
    std::printf("  %s,%.2f\n", LightingDebug::counters[i].name,
                static_cast<double>(LightingDebug::total.counts[i] - from.counts[i]) / frames);
}

bool finishEachFrame = true;

void Frame() {
  engine::PlayerLoop::RunFrame();
  if (finishEachFrame) glFinish();
}

void Measure(const Run& run) {
  Start(run.scene);
  for (int i = 0; i < run.warmup; ++i) Frame();
  if (run.fill) {
    std::printf("%s,%dx%d\n", run.scene.c_str(), run.width, run.height);
    bench::FillCounter::Install();
    bench::FillCounter::Reset();
    for (int i = 0; i < run.frames; ++i) Frame();
    bench::FillCounter::Print(run.frames);
    bench::FillCounter::Uninstall();
  } else {
    const LightingDebug::Snapshot countsFrom = LightingDebug::total;
    const std::int64_t framesFrom = LightingDebug::frames;
    const long long copiesFrom = engine::RenderTexture::sampleCopiesMade();
    std::vector<double> ms, cpu;
    ms.reserve(run.frames);
    cpu.reserve(run.frames);
    for (int i = 0; i < run.frames; ++i) {
      const double cpuStart = ThreadMilliseconds();
      const auto start = std::chrono::steady_clock::now();
      Frame();
      ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
      cpu.push_back(ThreadMilliseconds() - cpuStart);
    }
    const double mean = std::accumulate(ms.begin(), ms.end(), 0.0) / static_cast<double>(ms.size());
    const double median = Median(ms);
    std::printf("%s,%d,%d,%d,%.3f,%.3f,%.1f,%.3f,%.3f,%.1f\n", run.scene.c_str(), run.width, run.height, run.frames,
                median, ms.front(), 1000 / median, Median(cpu), mean, 1000 / mean);
    if (run.counts) {
      Frame();  // its start closes the last measured frame's counts
      PrintCounts(countsFrom, framesFrom);
      std::printf("  SampleCopies,%.2f\n",
                  static_cast<double>(engine::RenderTexture::sampleCopiesMade() - copiesFrom) / run.frames);
    }
  }
  std::fflush(stdout);
  if (run.png && !engine::ScreenCapture::SaveScreenshot(run.png)) std::fprintf(stderr, "could not write %s\n", run.png);
}

int Usage() {
  std::fprintf(stderr,
               "usage: scene_frame_bench [--scene Showcase|InGame] [--resolution WxH] [--frames N] [--warmup N] "
               "[--png FILE] [--fill] [--counts] [--back-to-back] [--no-target-copies]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  Run run;
  bool targetCopies = true;
  std::vector<std::string> scenes{"Showcase", "InGame"};
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--scene" && hasValue) {
      const std::string s = argv[++i];
      if (s != "Showcase" && s != "InGame") return Usage();
      scenes = {s};
    } else if (arg == "--resolution" && hasValue) {
      if (std::sscanf(argv[++i], "%dx%d", &run.width, &run.height) != 2 || run.width < 16 || run.height < 16)
        return Usage();
    } else if ((arg == "--frames" || arg == "--warmup") && hasValue) {
      char* end = nullptr;
      const long value = std::strtol(argv[++i], &end, 10);
      if (*end || value < (arg == "--frames" ? 1 : 0) || value > 100000) return Usage();
      (arg == "--frames" ? run.frames : run.warmup) = static_cast<int>(value);
    } else if (arg == "--png" && hasValue) {
      run.png = argv[++i];
    } else if (arg == "--fill") {
      run.fill = true;
    } else if (arg == "--counts") {
      run.counts = true;
    } else if (arg == "--back-to-back") {
      finishEachFrame = false;
    } else if (arg == "--no-target-copies") {
      targetCopies = false;
    } else {
      return Usage();
    }
  }
  const std::filesystem::path data = std::filesystem::temp_directory_path() / "scene_frame_bench";
  std::filesystem::create_directories(data);
  engine::Application::SetPersistentDataPath(data);
  engine::Application::isHeadless = true;
  engine::Debug::SetStderrEnabled(false);
  engine::Resources::SetRoot(SHADEBALL_ASSETS_DIR);
  engine::Time::UseFixedFrameTime(0.02);
  engine::Physics2D::Install();
  engine::Input::Install();
  InstallGameInput();
  if (!engine::GraphicsDevice::InitHeadless(run.width, run.height)) {
    std::fprintf(stderr, "no headless OpenGL context\n");
    return 1;
  }
  engine::GraphicsDevice::SetSampleTargetCopies(targetCopies);
  engine::Graphics::Install();
  engine::UISystem::Install();
  engine::AudioSystem::Install();
  RegisterScenes();
  if (!run.fill) std::printf("scene,width,height,frames,ms_median,ms_min,fps_of_median,main_cpu_ms_median,ms_mean,fps_of_mean\n");
  for (std::size_t i = 0; i < scenes.size(); ++i) {
    Run one = run;
    one.scene = scenes[i];
    if (i + 1 < scenes.size()) one.png = nullptr;
    Measure(one);
  }
  engine::World::Clear();
  engine::Resources::UnloadAll();
  engine::GraphicsDevice::Shutdown();
  return 0;
}
