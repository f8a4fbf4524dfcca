// The blur of a 256 × 256 sprite (a 512 × 512 canvas, 3 iterations) at several radii: the
// running sums make its cost independent of the radius. And the lighting frame on the headless
// context at 1280 × 720 with 100 lit Particle sprites (a soft glow each), drawn one by one or
// from the atlas, blurred or not, against the same frame without them. Frames are closed by
// glFinish; once the blur and atlas caches are warm a frame allocates nothing. And the blur
// cache asked in turn for two blur sizes of one picture.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cmath>
#include <memory>
#include <vector>

#include "allocation_counter.h"
#include "headless_start.h"
#include "engine/core/game_object.h"
#include "engine/core/player_loop.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "lighting/blur/blur_manager.h"
#include "lighting/blur/linear_blur.h"
#include "lighting/manager/lighting_manager_2d.h"
#include "lighting/settings/lighting2d.h"
#include "lighting/settings/lighting2d_settings_profile.h"
#include "lighting/sprite/lighting_sprite_renderer_2d.h"

namespace {

using namespace engine;

// An opaque disc on a transparent square.
std::shared_ptr<Sprite> Disc(int side) {
  auto texture = std::make_shared<Texture2D>(side, side);
  std::vector<Color32> pixels(static_cast<std::size_t>(side) * side);
  const float r = side * 0.4f;
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      const bool in = std::hypot(x + 0.5f - side / 2.0f, y + 0.5f - side / 2.0f) < r;
      pixels[static_cast<std::size_t>(y) * side + x] = in ? Color32{255, 255, 255, 255} : Color32{0, 0, 0, 0};
    }
  texture->SetPixels32(pixels);
  return Sprite::Create(texture, {0, 0, float(side), float(side)}, {0.5f, 0.5f}, 100);
}

void Blur256x256Iterations3(benchmark::State& state) {
  const auto source = Disc(256);
  const int radius = static_cast<int>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(LinearBlur::Blur(*source, radius, 3, Color::white()));
  state.SetItemsProcessed(state.iterations() * 512 * 512);
}
BENCHMARK(Blur256x256Iterations3)->ArgName("radius")->Arg(2)->Arg(8)->Arg(32)->Unit(benchmark::kMillisecond);

// Two lit sprites sharing a 128 × 128 picture with other blur sizes ask for their copies in
// turn, as each does three times a frame: once both copies are made, a request is a lookup.
void BlurRequestsOfTwoSettingsInTurn(benchmark::State& state) {
  BlurManager::dictionary.clear();
  const auto source = Disc(128);
  int turn = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(BlurManager::RequestSprite(source, turn % 2 ? 4 : 8, 2));
    ++turn;
  }
  BlurManager::dictionary.clear();
}
BENCHMARK(BlurRequestsOfTwoSettingsInTurn)->Unit(benchmark::kMicrosecond);

bool BuildScene(benchmark::State& state, bool atlas) {
  if (!bench::StartHeadless(state, 1280, 720)) return false;
  Graphics::Install();
  Lighting2D::ResetToDefaults();
  LightingManager2D::initialized = true;  // the settings below, not the shipped profile
  if (atlas) {
    auto profile = std::make_shared<Lighting2DSettingsProfile>();
    profile->atlasSettings.lightingSpriteAtlas = true;
    profile->atlasSettings.spriteAtlasSize = SpriteAtlasSize::px1024;
    Lighting2D::profile = profile;
  }
  bench::MainCamera(0, 0, 3.6f);
  auto texture = std::make_shared<Texture2D>(1280, 720);
  texture->SetPixels32(std::vector<Color32>(1280 * 720, Color32{180, 150, 120, 255}));
  texture->Apply();
  auto* picture = GameObject::Create("Picture")->AddComponent<SpriteRenderer>();
  picture->sprite = Sprite::Create(texture, {0, 0, 1280, 720}, {0.5f, 0.5f}, 100);
  picture->sortingOrder = -10;
  LightingManager2D::Get();
  return true;
}

// 100 glows of about 1 unit (100 pixels) across, in a 10 × 10 grid over the view.
void AddGlows(int count, bool blurred) {
  const auto glow = Disc(64);
  for (int i = 0; i < count; ++i) {
    auto* go = GameObject::Create("Glow");
    go->transform()->SetPosition({-5.8f + (i % 10) * 1.3f, -3.2f + (i / 10) * 0.7f, 0});
    auto* lit = go->AddComponent<LightingSpriteRenderer2D>();
    lit->sprite = glow;
    lit->color = {0.2f, 0.15f, 0.1f, 1};
    lit->applyBlur = blurred;
    lit->blurSize = 4;
    lit->offsetScale = blurred ? Vector2{0.8f, 0.8f} : Vector2{1.6f, 1.6f};
  }
}

void RunFrame() {
  PlayerLoop::RunFrame();
  glFinish();
}

// range(0): lit sprites; range(1): atlas on; range(2): blurred copies.
void LightingFrameWithLitSprites(benchmark::State& state) {
  if (!BuildScene(state, state.range(1) != 0)) return;
  AddGlows(static_cast<int>(state.range(0)), state.range(2) != 0);
  for (int i = 0; i < 30; ++i) RunFrame();
  {
    bench::AllocationCheck check(state);
    for (auto _ : state) RunFrame();
  }
  World::Clear();
  Graphics::Uninstall();
}
BENCHMARK(LightingFrameWithLitSprites)
    ->ArgNames({"sprites", "atlas", "blur"})
    ->Args({0, 0, 0})
    ->Args({100, 0, 0})
    ->Args({100, 0, 1})
    ->Args({100, 1, 0})
    ->Args({100, 1, 1})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

}  // namespace
