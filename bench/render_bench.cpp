// CPU time of the renderer on the headless context: an empty frame (the screen's clears), a
// frame of 10 000 sprites, one million
// immediate-mode vertices streamed in one batch, and many small immediate batches that switch
// material, texture and blending between them (the shape of the lighting passes' work).
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include "allocation_counter.h"

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/platform/graphics_device.h"
#include "engine/render/camera.h"
#include "engine/render/gl.h"
#include "engine/render/graphics.h"
#include "engine/render/material.h"
#include "engine/render/render_texture.h"
#include "engine/render/shader.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"

namespace {

using namespace engine;

bool StartContext(benchmark::State& state) {
  if (GraphicsDevice::InitHeadless(1280, 720)) return true;
  state.SkipWithError("no headless OpenGL context");
  return false;
}

// A camera drawing into a small texture, then the screen camera, and nothing else to draw:
// the frame is the clearing of the 1280 × 720 screen (as in a lit frame, where light-buffer
// cameras render before the screen's).
void EmptyScreenFrame(benchmark::State& state) {
  if (!StartContext(state)) return;
  auto* camGo = GameObject::Create("Camera");
  camGo->transform()->SetPosition({0, 0, -10});
  camGo->AddComponent<Camera>();
  auto* targetGo = GameObject::Create("TargetCamera");
  targetGo->transform()->SetPosition({0, 0, -10});
  targetGo->AddComponent<Camera>()->targetTexture = std::make_shared<RenderTexture>(64, 64);
  Graphics::RenderFrame();
  for (auto _ : state) {
    Graphics::RenderFrame();
    glFinish();
  }
  World::Clear();
}
BENCHMARK(EmptyScreenFrame)->Unit(benchmark::kMillisecond);

void TenThousandSprites(benchmark::State& state) {
  if (!StartContext(state)) return;
  auto* camGo = GameObject::Create("Camera");
  camGo->transform()->SetPosition({0, 0, -10});
  camGo->AddComponent<Camera>()->orthographicSize = 5;
  auto texture = std::make_shared<Texture2D>(16, 16);
  auto sprite = Sprite::Create(texture, {0, 0, 16, 16}, {0.5f, 0.5f}, 100);
  for (int i = 0; i < 10000; ++i) {
    auto* go = GameObject::Create("Sprite");
    go->transform()->SetPosition({(i % 100) * 0.16f - 8, (i / 100) * 0.1f - 5, 0});
    auto* r = go->AddComponent<SpriteRenderer>();
    r->sprite = sprite;
    r->sortingOrder = i % 7;
  }
  for (auto _ : state) {
    Graphics::RenderFrame();
    glFinish();
  }
  state.SetItemsProcessed(state.iterations() * 10000);
  World::Clear();
}
BENCHMARK(TenThousandSprites)->Unit(benchmark::kMillisecond);

void MillionImmediateVertices(benchmark::State& state) {
  if (!StartContext(state)) return;
  auto target = std::make_shared<RenderTexture>(512, 512);
  Material material(Shader::Find("Legacy Shaders/Particles/Additive"));
  material.mainTexture = std::make_shared<Texture2D>(4, 4);
  RenderTexture::SetActive(target.get());
  GL::LoadOrtho();
  constexpr int kVertices = 1000000;
  for (auto _ : state) {
    material.SetPass(0);
    GL::Begin(GL::QUADS);
    for (int i = 0; i < kVertices; ++i) {
      float x = static_cast<float>(i % 1000) * 0.001f, y = static_cast<float>(i / 1000) * 0.001f;
      GL::Color({1, 1, 1, 0.01f});
      GL::TexCoord2(x, y);
      GL::Vertex3(x, y, 0);
    }
    GL::End();
    glFinish();
  }
  state.SetItemsProcessed(state.iterations() * kVertices);
}
BENCHMARK(MillionImmediateVertices)->Unit(benchmark::kMillisecond);

// Small quads (a few pixels each, so the fill stays cheap) in batches of their own, cycling
// through `materials` materials: items per second are batches per second. With one material
// the pass never changes; with three, every batch changes shader, texture and blending.
void SmallBatches(benchmark::State& state) {
  if (!StartContext(state)) return;
  auto target = std::make_shared<RenderTexture>(256, 256);
  auto textureA = std::make_shared<Texture2D>(4, 4);
  auto textureB = std::make_shared<Texture2D>(8, 8);
  Material additive(Shader::Find("Legacy Shaders/Particles/Additive"));
  additive.mainTexture = textureA;
  additive.SetColor("_TintColor", {1, 1, 1, 0.5f});
  Material blended(Shader::Find("Legacy Shaders/Particles/Alpha Blended"));
  blended.mainTexture = textureB;
  Material multiply(Shader::Find("Legacy Shaders/Particles/Multiply"));
  multiply.mainTexture = textureA;
  const Material* materials[] = {&additive, &blended, &multiply};
  const auto kinds = static_cast<std::size_t>(state.range(0));
  constexpr int kBatches = 2000;
  RenderTexture::SetActive(target.get());
  GL::LoadPixelMatrix();
  auto frame = [&] {
    for (int i = 0; i < kBatches; ++i) {
      materials[static_cast<std::size_t>(i) % kinds]->SetPass(0);
      float x = static_cast<float>(i % 60) * 4, y = static_cast<float>(i / 60 % 60) * 4;
      GL::Begin(GL::QUADS);
      GL::Color({1, 1, 1, 0.25f});
      GL::TexCoord2(0, 0);
      GL::Vertex3(x, y, 0);
      GL::TexCoord2(1, 0);
      GL::Vertex3(x + 3, y, 0);
      GL::TexCoord2(1, 1);
      GL::Vertex3(x + 3, y + 3, 0);
      GL::TexCoord2(0, 1);
      GL::Vertex3(x, y + 3, 0);
      GL::End();
    }
    glFinish();
  };
  frame();  // programs compiled, textures uploaded
  {
    bench::AllocationCheck check(state);
    for (auto _ : state) frame();
  }
  state.SetItemsProcessed(state.iterations() * kBatches);
  RenderTexture::SetActive(nullptr);
}
BENCHMARK(SmallBatches)->Arg(1)->Arg(3)->ArgName("materials")->Unit(benchmark::kMillisecond);

}  // namespace
