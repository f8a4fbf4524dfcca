// One physics step (20 ms) of a level with many static box colliders (no Rigidbody2D: each its
// own static body, as the level bench's casters) and one ball rolling among them. The step's
// cost should follow what moves, not the static colliders, which are synced only when code
// moves them. range(0): static colliders. Also: the step after one of them was moved by code.
#include <benchmark/benchmark.h>

#include <cmath>

#include "allocation_counter.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"

namespace {

using namespace engine;

// n static boxes on a grid of 2-unit spacing, and a ball rolling along the grid's bottom row.
GameObject* Level(int n) {
  World::Clear();
  Physics2D::gravity = {0, 0};
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
  GameObject* first = nullptr;
  for (int i = 0; i < n; ++i) {
    auto* go = GameObject::Create("Box");
    go->transform()->SetPosition({2.0f * (i % side), 2.0f * (i / side) + 1, 0});
    go->AddComponent<BoxCollider2D>()->SetSize({1, 1});
    if (!first) first = go;
  }
  auto* ball = GameObject::Create("Ball");
  ball->transform()->SetPosition({0, -1, 0});
  auto* body = ball->AddComponent<Rigidbody2D>();
  body->SetGravityScale(0);
  ball->AddComponent<CircleCollider2D>()->SetRadius(0.25f);
  body->SetVelocity({3, 0});
  Physics2D::Simulate(0.02f);  // the new fixtures' first pairs
  return first;
}

void StaticCollidersStep(benchmark::State& state) {
  Level(static_cast<int>(state.range(0)));
  const long long before = bench::allocations.load();
  for (auto _ : state) Physics2D::Simulate(0.02f);
  state.counters["allocs_per_step"] =
      benchmark::Counter(double(bench::allocations.load() - before) / double(state.iterations()));
  World::Clear();
}
BENCHMARK(StaticCollidersStep)->Arg(0)->Arg(5000)->Arg(20000)->Unit(benchmark::kMicrosecond);

void OneStaticColliderMovedByCodeStep(benchmark::State& state) {
  GameObject* moved = Level(static_cast<int>(state.range(0)));
  float x = 0;
  for (auto _ : state) {
    x = x > 0 ? 0 : 0.5f;
    moved->transform()->SetPosition({x, 1, 0});
    Physics2D::Simulate(0.02f);
  }
  World::Clear();
}
BENCHMARK(OneStaticColliderMovedByCodeStep)->Arg(5000)->Arg(20000)->Unit(benchmark::kMicrosecond);

}  // namespace
