// The run-time sprite atlas on the headless context: filling a page with 100 sprites through
// the request queue (generation and the page upload), and the steady-state paths of a drawer
// asking every frame, for sprites already placed and for a sprite that cannot be placed.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <memory>
#include <vector>

#include "allocation_counter.h"
#include "engine/core/debug.h"
#include "engine/platform/graphics_device.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "lighting/atlas/sprite_atlas_manager.h"
#include "lighting/settings/lighting2d.h"
#include "lighting/settings/lighting2d_settings_profile.h"

namespace {

using engine::Color32;
using engine::Sprite;
using engine::Texture2D;
using Type = SpriteAtlasRequest::Type;

constexpr int kSprites = 100;
constexpr int kSide = 32;

bool Start(benchmark::State& state) {
  if (!engine::GraphicsDevice::InitHeadless(64, 64)) {
    state.SkipWithError("no headless OpenGL context");
    return false;
  }
  // A 512 page holds 15 × 15 sprites of 32 pixels.
  auto profile = std::make_shared<Lighting2DSettingsProfile>();
  profile->atlasSettings.lightingSpriteAtlas = true;
  profile->atlasSettings.spriteAtlasSize = SpriteAtlasSize::px512;
  Lighting2D::profile = profile;
  return true;
}

std::vector<std::shared_ptr<Sprite>> Sources() {
  std::vector<std::shared_ptr<Sprite>> sprites;
  for (int i = 0; i < kSprites; ++i) {
    auto texture = std::make_shared<Texture2D>(kSide, kSide);
    std::vector<Color32> pixels(kSide * kSide);
    for (int p = 0; p < kSide * kSide; ++p)
      pixels[p] = Color32{static_cast<unsigned char>(p * 7 + i), static_cast<unsigned char>(p), 90,
                          static_cast<unsigned char>(p % 251)};
    texture->SetPixels32(pixels);
    sprites.push_back(Sprite::Create(texture, {0, 0, kSide, kSide}));
  }
  return sprites;
}

// A fresh page, 100 requests in one frame, the next frame's update places them all and
// uploads the page once.
void AtlasFill100Sprites(benchmark::State& state) {
  if (!Start(state)) return;
  const auto sources = Sources();
  for (auto _ : state) {
    state.PauseTiming();
    SpriteAtlasManager::Initialize();
    state.ResumeTiming();
    for (const auto& s : sources) SpriteAtlasManager::RequestSprite(s.get(), Type::WhiteMask);
    SpriteAtlasManager::Update();
    glFinish();
  }
  if (SpriteAtlasManager::GetAtlasPage()->spriteCount != kSprites) state.SkipWithError("not every sprite was placed");
  state.SetItemsProcessed(state.iterations() * kSprites);
}
BENCHMARK(AtlasFill100Sprites)->Unit(benchmark::kMillisecond);

// Drawers asking for 100 placed sprites every frame: map look-ups only, nothing allocated.
void AtlasLookup100Placed(benchmark::State& state) {
  if (!Start(state)) return;
  const auto sources = Sources();
  SpriteAtlasManager::Initialize();
  for (const auto& s : sources) SpriteAtlasManager::RequestAccess(s.get(), Type::WhiteMask);
  {
    bench::AllocationCheck check(state);
    for (auto _ : state) {
      for (const auto& s : sources) benchmark::DoNotOptimize(SpriteAtlasManager::RequestSprite(s.get(), Type::WhiteMask));
      SpriteAtlasManager::Update();
    }
  }
  state.SetItemsProcessed(state.iterations() * kSprites);
}
BENCHMARK(AtlasLookup100Placed);

// A sprite whose texture is gone is asked for again every frame: it is queued and tried again
// in the reserved queue and in place in the map, without allocating.
void AtlasRetryFailedRequest(benchmark::State& state) {
  if (!Start(state)) return;
  auto sources = Sources();
  engine::Object::DestroyImmediate(sources[0]->texture().get());
  SpriteAtlasManager::Initialize();
  SpriteAtlasManager::RequestSprite(sources[0].get(), Type::BlackMask);
  SpriteAtlasManager::Update();
  bench::AllocationCheck check(state);
  for (auto _ : state) {
    benchmark::DoNotOptimize(SpriteAtlasManager::RequestSprite(sources[0].get(), Type::BlackMask));
    SpriteAtlasManager::Update();
  }
}
BENCHMARK(AtlasRetryFailedRequest);

}  // namespace
