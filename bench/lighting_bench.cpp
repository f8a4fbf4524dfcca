// The lighting benchmark scene (a world of 40 × 22.5 units, point lights on a grid, 1 × 1 box
// casters placed by a seeded generator, static or circling) run through the real lighting
// engine on the headless context. One CSV line per configuration:
//   scene,lights,casters,ms_median,ms_min,allocs_per_frame
// Scene "off" is scene S with no lighting at all (no manager, lights or light colliders): the
// casters' grey quads over the background, what the lit rows are measured against.
// Wall milliseconds per whole frame (change checks, light-buffer redraws, the light map, the
// composite, the casters drawn as grey quads), each frame closed by reading back one pixel.
//
//   lighting_bench                 every sweep in both scenes, then off at 1 and 8 lights
//   lighting_bench --quick         scenes M and S at 8 lights and 100 casters
//   lighting_bench --scene M --lights 8 --casters 100   one configuration (0 casters allowed)
//   --frames N (300), --warmup N (30), --png FILE (the last frame of the last configuration)
//   --fill                         instead of timing, the fragments and draws per frame of each
//                                  kind of pass (fill_counter.h): exact on a loaded machine
// Lights use the shipped lighting profile; their buffers are 512 pixels square (see below).
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "allocation_counter.h"
#include "fill_counter.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/player_loop.h"
#include "engine/core/resources.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider2d.h"
#include "engine/platform/graphics_device.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/screen.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "lighting/collider/lighting_collider_2d.h"
#include "lighting/debug/lighting_debug.h"
#include "lighting/manager/lighting_manager_2d.h"
#include "lighting/source/lighting_source_2d.h"

namespace {

using engine::Vector2;
using engine::Vector3;

constexpr float kWorldWidth = 40, kWorldHeight = 22.5f;
constexpr int kWidth = 1280, kHeight = 720;
// A light spans 20 units; 512 pixels give 25.6 per unit, finer than the light map shows (16 per
// unit at the shipped profile's lightingResolution 0.5), so no visible detail is lost.
constexpr LightingSourceTextureSize kLightTextureSize = LightingSourceTextureSize::px512;

struct Config {
  char scene;  // 'S' static, 'M' moving, 'O' the static scene unlit ("off")
  int lights;
  int casters;
};

std::vector<Vector2> LightCentres(int n) {
  const int rows = std::max(1, static_cast<int>(std::lround(std::sqrt(n / 2.0))));
  const int cols = (n + rows - 1) / rows;
  std::vector<Vector2> centres;
  for (int r = 0; r < rows && static_cast<int>(centres.size()) < n; ++r)
    for (int c = 0; c < cols && static_cast<int>(centres.size()) < n; ++c)
      centres.push_back({(c + 0.5f) * kWorldWidth / cols, (r + 0.5f) * kWorldHeight / rows});
  return centres;
}

// The first m accepted candidates; none lies within 1.5 of a light of the 1-, 8- and 32-light grids.
std::vector<Vector2> CasterCentres(int m) {
  std::vector<Vector2> lights;
  for (int n : {1, 8, 32})
    for (Vector2 c : LightCentres(n)) lights.push_back(c);
  std::mt19937 random(1);
  auto u = [&] { return random() / 4294967296.0; };
  std::vector<Vector2> casters;
  while (static_cast<int>(casters.size()) < m) {
    const double x = 0.5 + u() * 39;
    const double y = 0.5 + u() * 21.5;
    const bool nearLight = std::any_of(lights.begin(), lights.end(), [&](Vector2 l) {
      return std::fabs(x - l.x) < 1.5 && std::fabs(y - l.y) < 1.5;
    });
    if (!nearLight) casters.push_back({static_cast<float>(x), static_cast<float>(y)});
  }
  return casters;
}

std::shared_ptr<engine::Sprite> GreySprite() {
  static std::shared_ptr<engine::Sprite> sprite;
  if (!sprite) {
    auto texture = std::make_shared<engine::Texture2D>(4, 4);
    texture->SetPixels32(std::vector<engine::Color32>(16, {128, 128, 128, 255}));
    texture->Apply();
    sprite = engine::Sprite::Create(texture, {0, 0, 4, 4}, {0.5f, 0.5f}, 4);
  }
  return sprite;
}

struct Scene {
  std::vector<engine::Transform*> casters;
  std::vector<Vector2> bases;
};

Scene Build(const Config& config) {
  engine::World::Clear();
  auto* cameraObject = engine::GameObject::Create("Main Camera");
  cameraObject->tag = "MainCamera";
  cameraObject->transform()->SetPosition({kWorldWidth / 2, kWorldHeight / 2, -10});
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->orthographicSize = kWorldHeight / 2;
  camera->backgroundColor = {0.35f, 0.4f, 0.45f, 1};
  const bool lit = config.scene != 'O';
  if (lit) LightingManager2D::Get();
  for (Vector2 c : lit ? LightCentres(config.lights) : std::vector<Vector2>{}) {
    auto* go = engine::GameObject::Create("Light");
    go->transform()->SetPosition({c.x, c.y, 0});
    auto* light = go->AddComponent<LightingSource2D>();
    light->lightSize = 10;
    light->lightColor = {1, 1, 1, 1};
    light->lightAlpha = 1;
    light->textureSize = kLightTextureSize;
  }
  Scene scene;
  scene.bases = CasterCentres(config.casters);
  for (Vector2 c : scene.bases) {
    auto* go = engine::GameObject::Create("Caster");
    go->transform()->SetPosition({c.x, c.y, 0});
    go->AddComponent<engine::BoxCollider2D>()->SetSize({1, 1});
    go->AddComponent<engine::SpriteRenderer>()->sprite = GreySprite();
    scene.casters.push_back(go->transform());
    if (!lit) continue;
    auto* collider = go->AddComponent<LightingCollider2D>();
    collider->shape.colliderType = ColliderType::Collider;
    collider->shape.maskType = MaskType::None;
  }
  return scene;
}

void Place(Scene& scene, char kind, int frame) {
  if (kind != 'M') return;
  for (std::size_t i = 0; i < scene.casters.size(); ++i) {
    const double a = 2 * std::numbers::pi * frame / 120 + static_cast<double>(i);
    const Vector2 base = scene.bases[i];
    scene.casters[i]->SetPosition({static_cast<float>(base.x + 0.5 * std::cos(a)),
                                   static_cast<float>(base.y + 0.5 * std::sin(a)), 0});
  }
}

void Frame(Scene& scene, char kind, int frame) {
  Place(scene, kind, frame);
  engine::PlayerLoop::RunFrame();
  unsigned char pixel[4];
  glReadPixels(kWidth / 2, kHeight / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
}

const char* SceneName(char scene) { return scene == 'O' ? "off" : scene == 'S' ? "S" : "M"; }

void Run(const Config& config, int warmup, int frames, const char* png, bool fill) {
  Scene scene = Build(config);
  int frame = 0;
  for (; frame < warmup; ++frame) Frame(scene, config.scene, frame);
  if (fill) {
    std::printf("%s,%d,%d\n", SceneName(config.scene), config.lights, config.casters);
    bench::FillCounter::Install();
    bench::FillCounter::Reset();
    for (int i = 0; i < frames; ++i, ++frame) Frame(scene, config.scene, frame);
    bench::FillCounter::Print(frames);
    bench::FillCounter::Uninstall();
    if (png && !engine::ScreenCapture::SaveScreenshot(png)) std::fprintf(stderr, "could not write %s\n", png);
    return;
  }
  std::vector<double> ms;
  ms.reserve(frames);
  const long long allocationsBefore = bench::allocations.load();
  for (int i = 0; i < frames; ++i, ++frame) {
    const auto start = std::chrono::steady_clock::now();
    Frame(scene, config.scene, frame);
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  const double allocations = double(bench::allocations.load() - allocationsBefore) / frames;
  std::vector<double> sorted(ms);
  std::sort(sorted.begin(), sorted.end());
  std::printf("%s,%d,%d,%.3f,%.3f,%.2f\n", SceneName(config.scene), config.lights, config.casters, sorted[sorted.size() / 2],
              sorted.front(), allocations);
  std::fflush(stdout);
  if (png && !engine::ScreenCapture::SaveScreenshot(png)) std::fprintf(stderr, "could not write %s\n", png);
}

std::vector<Config> Sweeps() {
  std::vector<Config> configs;
  for (char scene : {'S', 'M'}) {
    for (int casters : {25, 100, 400, 1600}) configs.push_back({scene, 8, casters});
    for (int lights : {1, 32}) configs.push_back({scene, lights, 100});
  }
  for (int lights : {1, 8}) configs.push_back({'O', lights, 100});
  return configs;
}

int Usage() {
  std::fprintf(stderr,
               "usage: lighting_bench [--quick] [--scene S|M|off --lights N --casters M] [--frames N] [--warmup N] "
               "[--png FILE] [--fill]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<Config> configs = Sweeps();
  Config one{'M', 8, 100};
  bool single = false;
  int frames = 300, warmup = 30;
  const char* png = nullptr;
  bool fill = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--quick") {
      configs = {{'M', 8, 100}, {'S', 8, 100}};
    } else if (arg == "--scene" && hasValue) {
      const std::string s = argv[++i];
      if (s != "S" && s != "M" && s != "off") return Usage();
      one.scene = s == "off" ? 'O' : s[0];
      single = true;
    } else if ((arg == "--lights" || arg == "--casters" || arg == "--frames" || arg == "--warmup") && hasValue) {
      char* end = nullptr;
      const long value = std::strtol(argv[++i], &end, 10);
      if (*end || value < 0 || value > 100000 || (arg == "--lights" && value < 1) || (arg == "--frames" && value < 1))
        return Usage();
      if (arg == "--lights") one.lights = static_cast<int>(value), single = true;
      if (arg == "--casters") one.casters = static_cast<int>(value), single = true;
      if (arg == "--frames") frames = static_cast<int>(value);
      if (arg == "--warmup") warmup = static_cast<int>(value);
    } else if (arg == "--fill") {
      fill = true;
    } else if (arg == "--png" && hasValue) {
      png = argv[++i];
    } else {
      return Usage();
    }
  }
  if (single) configs = {one};

  if (!engine::GraphicsDevice::InitHeadless(kWidth, kHeight)) {
    std::fprintf(stderr, "no headless OpenGL context\n");
    return 1;
  }
  engine::Debug::SetStderrEnabled(false);
  engine::Resources::SetRoot(SHADEBALL_ASSETS_DIR);
  engine::Time::UseFixedFrameTime(1.0 / 60);
  engine::Graphics::Install();
  LightingDebug::Install();
  if (!fill) std::printf("scene,lights,casters,ms_median,ms_min,allocs_per_frame\n");
  for (std::size_t i = 0; i < configs.size(); ++i)
    Run(configs[i], warmup, frames, i + 1 == configs.size() ? png : nullptr, fill);
  engine::World::Clear();
  return 0;
}
