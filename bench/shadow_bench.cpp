// CPU cost of the soft-shadow pass: per shadow edge (penumbra wedges and the high-quality fill
// on), streamed into an open batch, and allocations in steady state (counter "allocs").
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "allocation_counter.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/gl.h"
#include "lighting/buffer/lighting_buffer_2d.h"
#include "lighting/geometry/pair2d.h"
#include "lighting/geometry/polygon2d.h"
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
      for (auto [dx, dy] : {std::pair{-0.5, -0.5}, {0.5, -0.5}, {0.5, 0.5}, {-0.5, 0.5}}) box->AddPoint(NewPoint(x + dx, y + dy));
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

}  // namespace
