// A game level through the real lighting engine on the headless context at 1280 × 720: 100
// screens (400 × 225 units) of mostly still torches over many casters and a walled tile map,
// of which the camera sees one screen. One CSV line per configuration:
//   level,camera,lights,casters,tiles,ms_median,ms_min,allocs_per_frame
// Wall milliseconds per whole frame (the engine's frame, lighting included, the scene drawn,
// one pixel read back), median and minimum over the measured frames, heap allocations per
// measured frame.
//
// The level: 200 lights of size 8 (256-pixel buffers), one in ten flickering as the match's
// court light does, one in twenty circling; 5000 box casters of 1 × 1 (grey quads) placed by a
// seeded generator off the walls; a 512 × 256 rectangle tile map of unit cells, rooms of
// 16 × 16 cells walled with doors, with collision shapes, casting light shadows; one day-lit
// layer (a pillar in every room) under a low sun. The camera (one screen, 40 × 22.5 units)
// stands still at the level's centre or pans across it at one screen per 4 seconds; a panning
// run first pans its measured path once (buffer pool and caches warm), then again measured.
// Sizes `quarter` and `4x` scale the area and, with it, the lights, casters and tiles.
//
//   level_bench             1x, quarter and 4x, each still and panning
//   level_bench --quick     1x still and panning
//   level_bench --size 4x --camera pan   one configuration (size 1x, quarter or 4x)
//   --frames N (300), --png FILE (the last frame of the last configuration)
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "allocation_counter.h"
#include "headless_start.h"
#include "engine/core/game_object.h"
#include "engine/core/player_loop.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider2d.h"
#include "engine/render/graphics.h"
#include "engine/render/screen.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "engine/tilemap/grid.h"
#include "engine/tilemap/tile.h"
#include "engine/tilemap/tilemap.h"
#include "engine/tilemap/tilemap_collider2d.h"
#include "engine/tilemap/tilemap_renderer.h"
#include "game/gameplay/light_flicker.h"
#include "lighting/collider/lighting_collider_2d.h"
#include "lighting/debug/lighting_debug.h"
#include "lighting/manager/lighting_manager_2d.h"
#include "lighting/source/lighting_source_2d.h"
#include "lighting/tilemap/lighting_tilemap_collider_2d.h"

namespace {

using engine::Vector2;
using engine::Vector3;

constexpr int kWidth = 1280, kHeight = 720;
constexpr float kScreenWidth = 40, kScreenHeight = 22.5f;
constexpr float kPanPerSecond = kScreenWidth / 4;  // one screen per 4 seconds
constexpr double kFrameTime = 1.0 / 60;
constexpr int kRoom = 16;  // cells per room side

struct Config {
  const char* name;
  float scale;  // of each side: the area grows by its square
  bool pan;
};

struct Level {
  float width, height;
  int cellsX, cellsY;
  int lights, casters;
};

Level LevelOf(float scale) {
  const float area = scale * scale;
  return {400 * scale,
          225 * scale,
          static_cast<int>(512 * scale),
          static_cast<int>(256 * scale),
          static_cast<int>(std::lround(200 * area)),
          static_cast<int>(std::lround(5000 * area))};
}

// Walls along the rooms' edges, with a door of two cells in the middle of every side.
bool Wall(int x, int y) {
  const int rx = x % kRoom, ry = y % kRoom;
  const bool door = rx == kRoom / 2 || rx == kRoom / 2 - 1 || ry == kRoom / 2 || ry == kRoom / 2 - 1;
  return (rx == 0 || ry == 0) && !door;
}

bool NearWall(float x, float y) {
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      if (Wall(static_cast<int>(x) + dx, static_cast<int>(y) + dy)) return true;
  return false;
}

std::shared_ptr<engine::Sprite> Solid(engine::Color32 colour, float pixelsPerUnit) {
  auto texture = std::make_shared<engine::Texture2D>(4, 4);
  texture->SetPixels32(std::vector<engine::Color32>(16, colour));
  texture->Apply();
  return engine::Sprite::Create(texture, {0, 0, 4, 4}, {0.5f, 0.5f}, pixelsPerUnit);
}

engine::Tilemap* TileLayer(engine::Grid* grid, const char* name, int order) {
  auto* go = engine::GameObject::Create(name);
  go->transform()->SetParent(grid->transform());
  auto* map = go->AddComponent<engine::Tilemap>();
  go->AddComponent<engine::TilemapRenderer>()->sortingOrder = order;  // below the light map overlay: lit
  return map;
}

void BuildTiles(const Level& level) {
  auto* grid = engine::GameObject::Create("Grid")->AddComponent<engine::Grid>();
  auto wall = std::make_shared<engine::Tile>(Solid({90, 80, 70, 255}, 4), engine::TileColliderType::Grid);
  engine::Tilemap* walls = TileLayer(grid, "Walls", -20);
  std::vector<std::shared_ptr<engine::TileBase>> block(static_cast<std::size_t>(level.cellsX) * level.cellsY);
  for (int y = 0; y < level.cellsY; ++y)
    for (int x = 0; x < level.cellsX; ++x)
      if (Wall(x, y)) block[static_cast<std::size_t>(y) * level.cellsX + x] = wall;
  walls->SetTilesBlock({{0, 0, 0}, {level.cellsX, level.cellsY, 1}}, block);
  walls->gameObject()->AddComponent<engine::TilemapCollider2D>();
  walls->gameObject()->AddComponent<LightingTilemapCollider2D>();

  auto pillar = std::make_shared<engine::Tile>(Solid({120, 120, 110, 255}, 4));
  engine::Tilemap* pillars = TileLayer(grid, "Pillars", -19);
  for (int y = kRoom / 2; y < level.cellsY; y += kRoom)
    for (int x = kRoom / 4; x < level.cellsX; x += kRoom) pillars->SetTile({x, y, 0}, pillar);
  auto* day = pillars->gameObject()->AddComponent<LightingTilemapCollider2D>();
  day->colliderType = LightingTilemapCollider2D::ColliderType::None;
  day->dayHeight = true;
  day->height = 2;
}

struct Scene {
  engine::Camera* camera = nullptr;
  std::vector<engine::Transform*> moving;
  std::vector<Vector2> movingBases;
};

// Seeded points of the level off the walls.
std::vector<Vector2> Places(const Level& level, int n, unsigned seed) {
  std::mt19937 random(seed);
  auto u = [&] { return static_cast<float>(random() / 4294967296.0); };
  std::vector<Vector2> places;
  while (static_cast<int>(places.size()) < n) {
    const float x = 1 + u() * (level.width - 2), y = 1 + u() * (level.height - 2);
    if (!NearWall(x, y)) places.push_back({x, y});
  }
  return places;
}

Scene Build(const Config& config) {
  engine::World::Clear();
  const Level level = LevelOf(config.scale);
  Scene scene;
  scene.camera = bench::MainCamera(level.width / 2, level.height / 2, kScreenHeight / 2);
  scene.camera->backgroundColor = {0.35f, 0.4f, 0.45f, 1};
  LightingManager2D::Get();
  Lighting2D::dayLightingSettings = {true, -50, 1, 0.25f};
  BuildTiles(level);

  const std::vector<Vector2> lights = Places(level, level.lights, 7);
  for (std::size_t i = 0; i < lights.size(); ++i) {
    auto* go = engine::GameObject::Create("Torch");
    go->transform()->SetPosition({lights[i].x, lights[i].y, 0});
    auto* light = go->AddComponent<LightingSource2D>();
    light->lightSize = 8;
    light->lightColor = {1, 0.8f, 0.55f, 1};
    light->lightAlpha = 0.9f;
    light->textureSize = LightingSourceTextureSize::px256;
    if (i % 10 == 0) go->AddComponent<LightFlicker>()->Seed(static_cast<unsigned>(i));
    if (i % 20 == 5) {
      scene.moving.push_back(go->transform());
      scene.movingBases.push_back(lights[i]);
    }
  }
  const auto grey = Solid({128, 128, 128, 255}, 4);
  for (Vector2 c : Places(level, level.casters, 1)) {
    auto* go = engine::GameObject::Create("Caster");
    go->transform()->SetPosition({c.x, c.y, 0});
    go->AddComponent<engine::BoxCollider2D>()->SetSize({1, 1});
    auto* sprite = go->AddComponent<engine::SpriteRenderer>();
    sprite->sprite = grey;
    sprite->sortingOrder = -18;  // lit, as the tiles
    auto* collider = go->AddComponent<LightingCollider2D>();
    collider->shape.colliderType = ColliderType::Collider;
    collider->shape.maskType = MaskType::None;
  }
  return scene;
}

// Pans left to right across the level's middle row of screens and back again.
Vector2 CameraAt(const Config& config, int frame) {
  const Level level = LevelOf(config.scale);
  if (!config.pan) return {level.width / 2, level.height / 2};
  const float run = level.width - kScreenWidth;
  const float travelled = std::fmod(static_cast<float>(frame * kFrameTime) * kPanPerSecond, 2 * run);
  const float x = kScreenWidth / 2 + (travelled < run ? travelled : 2 * run - travelled);
  return {x, level.height / 2};
}

void Frame(const Config& config, Scene& scene, int frame, int pathFrame) {
  const Vector2 at = CameraAt(config, pathFrame);
  scene.camera->transform()->SetPosition({at.x, at.y, -10});
  for (std::size_t i = 0; i < scene.moving.size(); ++i) {
    const double a = 2 * 3.14159265358979 * frame / 120 + static_cast<double>(i);
    const Vector2 base = scene.movingBases[i];
    scene.moving[i]->SetPosition({static_cast<float>(base.x + std::cos(a)), static_cast<float>(base.y + std::sin(a)), 0});
  }
  engine::PlayerLoop::RunFrame();
  unsigned char pixel[4];
  glReadPixels(kWidth / 2, kHeight / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
}

void Run(const Config& config, int frames, const char* png) {
  Scene scene = Build(config);
  int frame = 0;
  for (int i = 0; i < 30; ++i) Frame(config, scene, frame++, 0);
  // A panning run goes over its path once before it is measured.
  if (config.pan)
    for (int i = 0; i < frames; ++i) Frame(config, scene, frame++, i);
  std::vector<double> ms;
  ms.reserve(static_cast<std::size_t>(frames));
  const long long allocationsBefore = bench::allocations.load();
  for (int i = 0; i < frames; ++i) {
    const auto start = std::chrono::steady_clock::now();
    Frame(config, scene, frame++, i);
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  const double allocations = double(bench::allocations.load() - allocationsBefore) / frames;
  std::sort(ms.begin(), ms.end());
  const Level level = LevelOf(config.scale);
  std::printf("%s,%s,%d,%d,%d,%.3f,%.3f,%.2f\n", config.name, config.pan ? "pan" : "still", level.lights,
              level.casters, level.cellsX * level.cellsY, ms[ms.size() / 2], ms.front(), allocations);
  std::fflush(stdout);
  if (png && !engine::ScreenCapture::SaveScreenshot(png)) std::fprintf(stderr, "could not write %s\n", png);
}

int Usage() {
  std::fprintf(stderr,
               "usage: level_bench [--quick] [--size 1x|quarter|4x --camera still|pan] [--frames N] [--png FILE]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<Config> configs = {{"1x", 1, false}, {"1x", 1, true},   {"quarter", 0.5f, false},
                                 {"quarter", 0.5f, true}, {"4x", 2, false}, {"4x", 2, true}};
  int frames = 300;
  const char* png = nullptr;
  Config one{"1x", 1, false};
  bool single = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--quick") {
      configs = {{"1x", 1, false}, {"1x", 1, true}};
    } else if (arg == "--frames" && i + 1 < argc) {
      char* end = nullptr;
      const long value = std::strtol(argv[++i], &end, 10);
      if (*end || value < 1 || value > 100000) return Usage();
      frames = static_cast<int>(value);
    } else if (arg == "--size" && i + 1 < argc) {
      const std::string size = argv[++i];
      if (size == "1x") one.name = "1x", one.scale = 1;
      else if (size == "quarter") one.name = "quarter", one.scale = 0.5f;
      else if (size == "4x") one.name = "4x", one.scale = 2;
      else return Usage();
      single = true;
    } else if (arg == "--camera" && i + 1 < argc) {
      const std::string camera = argv[++i];
      if (camera != "still" && camera != "pan") return Usage();
      one.pan = camera == "pan";
      single = true;
    } else if (arg == "--png" && i + 1 < argc) {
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
  engine::Time::UseFixedFrameTime(kFrameTime);
  engine::Graphics::Install();
  LightingDebug::Install();
  std::printf("level,camera,lights,casters,tiles,ms_median,ms_min,allocs_per_frame\n");
  for (std::size_t i = 0; i < configs.size(); ++i) Run(configs[i], frames, i + 1 == configs.size() ? png : nullptr);
  engine::World::Clear();
  return 0;
}
