// Speed of the lighting kernel's hot paths, and proof that the per-frame ones allocate nothing.
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

#include "allocation_counter.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/render/gl.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "lighting/graphics/lighting2d_utility.h"
#include "lighting/graphics/lighting_graphics.h"
#include "lighting/graphics/max2d_matrix.h"
#include "lighting/geometry/math2d.h"
#include "lighting/geometry/pair2d.h"
#include "lighting/geometry/polygon_triangulator2d.h"

namespace {

using engine::Random;

// Points run counter-clockwise from angle 0 and the first is not repeated at the end. The radius
// swings between 0.6 and 1.0 of `radius`, but few points sample the wave coarsely: 4 points at
// radius 10 land at 8, 10, 8 and 6.
Polygon2DPtr Circle(int points, double radius, double cx = 0, double cy = 0) {
  auto poly = std::make_shared<Polygon2D>();
  for (int i = 0; i < points; ++i) {
    const double a = 2 * std::numbers::pi * i / points;
    const double r = radius * (0.8 + 0.2 * std::sin(5 * a));  // a wavy, concave outline
    poly->AddPoint(NewPoint(cx + r * std::cos(a), cy + r * std::sin(a)));
  }
  return poly;
}

using bench::AllocationCheck;

void BM_PointInPoly(benchmark::State& state) {
  Polygon2DPtr poly = Circle(static_cast<int>(state.range(0)), 10);
  Random::InitState(1);
  std::vector<Vector2D> probes;
  // The outline reaches at most 10 from the origin, so a square of ±11 yields probes both inside
  // and outside it. The fixed seed repeats the same probes for every polygon size.
  for (int i = 0; i < 256; ++i) probes.emplace_back(Random::Range(-11.0f, 11.0f), Random::Range(-11.0f, 11.0f));
  size_t i = 0;
  AllocationCheck check(state);
  // The mask wraps the index over the 256 probes, so their number must stay a power of two and
  // match it.
  for (auto _ : state) benchmark::DoNotOptimize(poly->PointInPoly(probes[i++ & 255]));
}
BENCHMARK(BM_PointInPoly)->Arg(4)->Arg(32)->Arg(256);

void BM_ConvexHull1000(benchmark::State& state) {
  Random::InitState(2);
  Vector2DList cloud;
  for (int i = 0; i < 1000; ++i) cloud.push_back(NewPoint(Random::Range(-5.0f, 5.0f), Random::Range(-5.0f, 5.0f)));
  for (auto _ : state) {
    // The hull works on a fresh copy of the list, so `cloud` keeps its order for the next
    // iteration. The copy is part of the measured time.
    Vector2DList input = cloud;
    benchmark::DoNotOptimize(Math2D::GetConvexHull(input));
  }
}
BENCHMARK(BM_ConvexHull1000);

void BM_Triangulate100With3Holes(benchmark::State& state) {
  const auto kind = static_cast<PolygonTriangulator2D::Triangulation>(state.range(0));
  for (auto _ : state) {
    Polygon2DPtr poly = Circle(100, 10);
    for (int h = 0; h < 3; ++h) {
      const double a = 2 * std::numbers::pi * h / 3;
      // Holes reach at most 4 + 1.5 = 5.5 from the origin, inside the outline's minimum of 6, and
      // their centres are about 6.9 apart, so they never touch each other or the border. Building
      // them is timed along with the triangulation.
      poly->AddHole(Circle(12, 1.5, 4 * std::cos(a), 4 * std::sin(a)));
    }
    benchmark::DoNotOptimize(PolygonTriangulator2D::TriangulateToArrays(*poly, {1, 1}, {0, 0}, kind));
  }
}
BENCHMARK(BM_Triangulate100With3Holes)
    ->Arg(static_cast<int>(PolygonTriangulator2D::Triangulation::Advanced))
    ->Arg(static_cast<int>(PolygonTriangulator2D::Triangulation::Legacy));

// A moving caster rewrites its cached world polygon in place; its edges follow for free.
void BM_RewriteWorldPolygonInPlace(benchmark::State& state) {
  Polygon2DPtr local = Circle(32, 1);
  Polygon2DPtr world = local->ToWorldSpace(engine::Transform(nullptr));
  // The edges refer to the world polygon's own point objects, so those must be rewritten, not
  // replaced, for the edges to stay current.
  const Pair2DList edges = Pair2D::GetList(world->pointsList, true);
  engine::Transform t(nullptr);
  float x = 0;
  AllocationCheck check(state);
  for (auto _ : state) {
    t.SetLocalPosition({x += 0.01f, 0, 0});
    // Restoring the local coordinates first keeps the moves from adding up: without it the second
    // iteration would end at 0.01 + 0.02 = 0.03 instead of 0.02.
    for (size_t i = 0; i < local->pointsList.size(); ++i) world->pointsList[i]->Set(*local->pointsList[i]);
    world->ToWorldSpaceItself(t);
    benchmark::DoNotOptimize(edges.front().A->x);
  }
}
BENCHMARK(BM_RewriteWorldPolygonInPlace);

// Emission benchmarks stream into the immediate-mode buffer without a context: what is measured
// is the helpers' own work. One warm-up batch sizes the reused buffer before counting starts.
constexpr int kPerBatch = 1000;

// `emit` receives 0 to 999 in each batch and must add only whole primitives of `mode`, since the
// batch is opened and closed here. One item in the reported rate is one `emit` call, not one
// vertex.
template <class Emit>
void EmitBatches(benchmark::State& state, int mode, Emit emit) {
  auto batch = [&] {
    engine::GL::Begin(mode);
    for (int i = 0; i < kPerBatch; ++i) emit(i);
    engine::GL::End();
  };
  batch();
  {
    AllocationCheck check(state);
    for (auto _ : state) batch();
  }
  state.SetItemsProcessed(state.iterations() * kPerBatch);  // adds a counter: allocates, so counted after
}

void BM_SpriteQuadEmission(benchmark::State& state) {
  VirtualSpriteRenderer record;
  // At 32 pixels per unit the 32 × 16 rectangle is a sprite of 1 × 0.5 units, cut from inside the
  // texture and with its pivot off centre.
  record.sprite = engine::Sprite::Create(std::make_shared<engine::Texture2D>(64, 64), {8, 8, 32, 16}, {0.3f, 0.6f}, 32);
  const LayerSetting layer;
  EmitBatches(state, engine::GL::TRIANGLES, [&](int i) {
    LightingGraphics::WithAtlas::DrawSprite(record, layer, LightingMaskMode::Visible, {i * 0.01f, 1}, {1, 1},
                                            float(i), 0);
  });
}
BENCHMARK(BM_SpriteQuadEmission);

void BM_TriangleEmission(benchmark::State& state) {
  const Vector2D a(0, 0), b(1, 0), c(0, 1), offset(2, 3);
  EmitBatches(state, engine::GL::TRIANGLES, [&](int) { Max2DMatrix::DrawTriangle(a, b, c, offset, 0); });
}
BENCHMARK(BM_TriangleEmission);

void BM_QuadEmission(benchmark::State& state) {
  const Vector2D a(0, 0), b(0, 1), c(1, 1), d(1, 0);
  EmitBatches(state, engine::GL::QUADS, [&](int i) {
    // Odd and even indices split each batch into 500 plain quads and 500 image quads, so the rate
    // is a blend of both helpers.
    if (i % 2) {
      Max2DMatrix::DrawQuad(a, b, c, d, 0);
    } else {
      Lighting2DUtility::Max2D::DrawImage2DBatched({0, 0}, Vector2D(1, 2), float(i), 0, false, true);
    }
  });
}
BENCHMARK(BM_QuadEmission);

}  // namespace
