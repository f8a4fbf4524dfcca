/*
 * Drives the physics from the frame loop and answers point queries. Install hooks Simulate into
 * the physics phase once, Simulate passes valid durations to PhysicsWorld::Step, and OverlapPoint
 * syncs transforms before it searches the same world.
 */
#include "engine/physics/physics2d.h"

#include <cmath>

#include "engine/core/player_loop.h"
#include "engine/core/time.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics_world.h"

namespace engine {

void Physics2D::Install() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  PlayerLoop::AddHook(LoopPhase::PhysicsStep, [] { Simulate(Time::fixedDeltaTime); });
}

void Physics2D::Simulate(float seconds) {
  // The negated comparison also turns away NaN.
  if (!(seconds > 0) || !std::isfinite(seconds)) return;
  PhysicsWorld::Step(seconds);
}

Collider2D* Physics2D::OverlapPoint(Vector2 point) {
  struct Query : b2QueryCallback {
    b2Vec2 p;
    Collider2D* found = nullptr;
    bool ReportFixture(b2Fixture* f) override {
      // True keeps the query going: a fixture's box may overlap while its shape misses the point.
      if (!f->TestPoint(p)) return true;
      found = reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
      return false;
    }
  } query;
  PhysicsWorld::SyncTransforms();
  query.p = ToB2(point);
  b2AABB box;
  box.lowerBound = query.p - b2Vec2(1e-4f, 1e-4f);
  box.upperBound = query.p + b2Vec2(1e-4f, 1e-4f);
  PhysicsWorld::Get().QueryAABB(&query, box);
  return query.found;
}

}  // namespace engine
