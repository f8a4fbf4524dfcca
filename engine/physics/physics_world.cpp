#include "engine/physics/physics_world.h"

#include <algorithm>

#include "engine/physics/collider2d.h"
#include "engine/physics/contact_events.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"

namespace engine {

namespace {
struct State {
  b2World world{ToB2(Physics2D::gravity)};
  ContactEvents events;
  std::vector<Rigidbody2D*> bodies;
  std::vector<Collider2D*> colliders;  // in the order they came
  std::vector<Collider2D*> moved;      // colliders whose transforms changed since their last sync
  unsigned long long nextColliderOrder = 0;
  b2Body* ground = nullptr;
  State() { world.SetContactListener(&events); }
};
State& S() {
  static State s;
  return s;
}
}  // namespace

b2World& PhysicsWorld::Get() { return S().world; }

b2Body* PhysicsWorld::Ground() {
  State& s = S();
  if (!s.ground) {
    b2BodyDef def;
    s.ground = s.world.CreateBody(&def);
  }
  return s.ground;
}

void PhysicsWorld::Add(Rigidbody2D* rb) { S().bodies.push_back(rb); }
void PhysicsWorld::Remove(Rigidbody2D* rb) { std::erase(S().bodies, rb); }
void PhysicsWorld::Add(Collider2D* c) {
  State& s = S();
  s.colliders.push_back(c);
  c->physicsOrder_ = ++s.nextColliderOrder;
  MarkMoved(c);  // synced before the next step, as on a change
}

void PhysicsWorld::Remove(Collider2D* c) {
  State& s = S();
  std::erase(s.colliders, c);
  if (c->markedMoved_) std::erase(s.moved, c);
  c->markedMoved_ = false;
}

void PhysicsWorld::MarkMoved(Collider2D* c) {
  if (c->markedMoved_) return;
  c->markedMoved_ = true;
  S().moved.push_back(c);
}

void PhysicsWorld::RefreshAttachments() {
  auto& colliders = S().colliders;
  for (std::size_t i = 0; i < colliders.size(); ++i) {
    Collider2D* c = colliders[i];
    if (!c->isAttached() || c->FindRigidbody() != c->attachedRigidbody()) c->Rebuild();
  }
}

void PhysicsWorld::SyncTransforms() {
  State& s = S();
  for (Rigidbody2D* rb : s.bodies) rb->PushTransform();
  // In the order the colliders came, as a walk over all of them would sync them.
  std::sort(s.moved.begin(), s.moved.end(),
            [](const Collider2D* a, const Collider2D* b) { return a->physicsOrder_ < b->physicsOrder_; });
  // Index walk: one marked meanwhile is synced in this walk too.
  for (std::size_t i = 0; i < s.moved.size(); ++i) {
    Collider2D* c = s.moved[i];
    c->markedMoved_ = false;
    c->Sync();
  }
  s.moved.clear();
}

void PhysicsWorld::Step(float seconds) {
  State& s = S();
  s.world.SetGravity(ToB2(Physics2D::gravity));
  SyncTransforms();
  s.world.Step(seconds, std::max(1, Physics2D::velocityIterations), std::max(1, Physics2D::positionIterations));
  for (Rigidbody2D* rb : s.bodies) rb->PullTransform();
  s.events.Deliver();
}

}  // namespace engine
