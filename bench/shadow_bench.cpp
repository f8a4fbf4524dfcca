// The soft-shadow pass: CPU cost per shadow edge (penumbra wedges and the high-quality fill on)
// streamed into an open batch, and a whole light-buffer redraw of 100 boxes on the headless
// context (drawing order, shadow pass, light sprite, rasterised). Allocations in steady state
// are counted ("allocs") and must be zero.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cmath>
#include <random>

#include "allocation_counter.h"
#include "headless_start.h"
#include "engine/core/game_object.h"
#include "engine/core/player_loop.h"
#include "engine/core/resources.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider2d.h"
#include "engine/platform/graphics_device.h"
#include "engine/render/camera.h"
#include "engine/render/gl.h"
#include "lighting/buffer/lighting_buffer_2d.h"
#include "lighting/collider/lighting_collider_2d.h"
#include "lighting/debug/lighting_debug.h"
#include "lighting/geometry/pair2d.h"
#include "lighting/geometry/polygon2d.h"
#include "lighting/manager/lighting_manager_2d.h"
#include "lighting/settings/lighting2d.h"
#include "lighting/shadow/lighting_buffer_shadow.h"
#include "lighting/source/lighting_source_2d.h"

namespace {

using engine::GL;

// Unit boxes scattered around a light of size 10, as the polygons and edge lists a caster
// hands the pass.
struct Boxes {
  Polygon2DPtrList polygons;
  std::vector<Pair2DList> pairs;
  explicit Boxes(int count) {
    std::mt19937 random(1);
    std::uniform_real_distribution<double> place(-9, 9);
    for (int i = 0; i < count; ++i) {
      const double x = place(random), y = place(random);
      auto box = std::make_shared<Polygon2D>();
      for (auto [dx, dy] : {std::pair{-0.5, -0.5}, {0.5, -0.5}, {0.5, 0.5}, {-0.5, 0.5}})
        box->AddPoint(NewPoint(x + dx, y + dy));
      pairs.push_back(Pair2D::GetList(box->pointsList));
      polygons.push_back(std::move(box));
    }
  }
};

void ShadowEdge(benchmark::State& state) {
  Lighting2D::ResetToDefaults();
  auto* light = engine::GameObject::Create("Light")->AddComponent<LightingSource2D>();
  light->lightSize = 10;
  auto* buffer = engine::GameObject::Create("Buffer")->AddComponent<LightingBuffer2D>();
  buffer->lightSource = light;
  LightingBufferShadow::penumbra = true;
  LightingBufferShadow::drawAbove = true;
  LightingBufferShadow::FillWhite.highQuality = true;
  const Boxes boxes(100);
  const int edges = 400;
  const float distance = light->lightSize * std::sqrt(2.0f);
  auto drawAll = [&] {
    GL::Begin(GL::TRIANGLES);
    LightingBufferShadow::Draw(*buffer, boxes.polygons, boxes.pairs, distance, 0, Vector2D(0, 0), {1, 1});
    GL::End();
  };
  drawAll();  // the batch's storage grows once
  {
    bench::AllocationCheck allocations(state);
    for (auto _ : state) drawAll();
  }
  state.SetItemsProcessed(state.iterations() * edges);
  // Seconds per edge ("183n" reads 183 ns).
  state.counters["per_edge"] =
      benchmark::Counter(double(edges), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  engine::World::Clear();
}
BENCHMARK(ShadowEdge);

// One light of size 10 in the middle of a 40 x 22.5 world seen by the main camera, and 100 unit
// boxes placed like the lighting benchmark's casters; the light's buffer is redrawn again and
// again with everything standing still.
void BufferRedraw100Boxes(benchmark::State& state) {
  if (!engine::GraphicsDevice::InitHeadless(1280, 720)) {
    state.SkipWithError("no headless OpenGL context");
    return;
  }
  engine::Resources::SetRoot(SHADEBALL_ASSETS_DIR);
  engine::World::Clear();
  Lighting2D::ResetToDefaults();
  bench::MainCamera(20, 11.25f, 11.25f);
  LightingManager2D::Get();
  auto* lightObject = engine::GameObject::Create("Light");
  lightObject->transform()->SetPosition({20, 11.25f, 0});
  auto* light = lightObject->AddComponent<LightingSource2D>();
  light->lightSize = 10;
  std::mt19937 random(1);
  auto u = [&] { return random() / 4294967296.0; };
  for (int placed = 0; placed < 100;) {
    const double x = 0.5 + u() * 39, y = 0.5 + u() * 21.5;
    if (std::fabs(x - 20) < 1.5 && std::fabs(y - 11.25) < 1.5) continue;
    auto* box = engine::GameObject::Create("Box");
    box->transform()->SetPosition({static_cast<float>(x), static_cast<float>(y), 0});
    box->AddComponent<engine::BoxCollider2D>();
    box->AddComponent<LightingCollider2D>()->shape.maskType = MaskType::None;
    ++placed;
  }
  for (int frame = 0; frame < 3; ++frame) engine::PlayerLoop::RunFrame();  // buffer, atlas copies
  LightingBuffer2D* buffer = light->buffer.get();
  engine::Camera* camera = buffer ? buffer->bufferCamera.get() : nullptr;
  if (!camera) {
    state.SkipWithError("the light holds no buffer");
    return;
  }
  auto redraw = [&] {
    camera->SetEnabled(true);
    camera->Render();
    glFinish();
  };
  redraw();
  const int before = LightingDebug::shadowGenerations;
  {
    bench::AllocationCheck allocations(state);
    for (auto _ : state) redraw();
  }
  state.counters["shadows"] =
      benchmark::Counter(double(LightingDebug::shadowGenerations - before), benchmark::Counter::kAvgIterations);
  state.counters["buffer_px"] = buffer->textureSize;
  engine::World::Clear();
}
BENCHMARK(BufferRedraw100Boxes)->Unit(benchmark::kMillisecond);

}  // namespace
