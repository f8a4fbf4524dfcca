// CPU time of the renderer on the headless context: a frame of 10 000 sprites, and one
// million immediate-mode vertices streamed in one batch.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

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

}  // namespace
