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
  std::vector<Rigidbody2D*> bodies;      // in the order they came
  std::vector<Rigidbody2D*> movedBodies;  // bodies whose transforms changed since their last sync
  unsigned long long nextBodyOrder = 0;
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

// Syncs the marked members of a list in the order they came, as a walk over all of them would,
// and empties it; an index walk, so one marked meanwhile is synced in this walk too.
template <class T, class SyncOne>
void PhysicsWorld::SyncInOrder(std::vector<T*>& marked, SyncOne sync) {
  std::sort(marked.begin(), marked.end(), [](const T* a, const T* b) { return a->physicsOrder_ < b->physicsOrder_; });
  for (std::size_t i = 0; i < marked.size(); ++i) {
    T* member = marked[i];
    member->markedMoved_ = false;
    sync(member);
  }
  marked.clear();
}

b2World& PhysicsWorld::Get() { return S().world; }

b2Body* PhysicsWorld::Ground() {
  State& s = S();
  if (!s.ground) {
    b2BodyDef def;
    s.ground = s.world.CreateBody(&def);
  }
  return s.ground;
}

void PhysicsWorld::Add(Rigidbody2D* rb) {
  State& s = S();
  s.bodies.push_back(rb);
  rb->physicsOrder_ = ++s.nextBodyOrder;
}

void PhysicsWorld::Remove(Rigidbody2D* rb) {
  State& s = S();
  std::erase(s.bodies, rb);
  if (rb->markedMoved_) std::erase(s.movedBodies, rb);
  rb->markedMoved_ = false;
}

void PhysicsWorld::MarkMoved(Rigidbody2D* rb) {
  if (rb->markedMoved_) return;
  rb->markedMoved_ = true;
  S().movedBodies.push_back(rb);
}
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
    // Colliders whose body is unchanged are left alone, so their fixtures and contacts survive.
    if (!c->isAttached() || c->FindRigidbody() != c->attachedRigidbody()) c->Rebuild();
  }
}

void PhysicsWorld::SyncTransforms() {
  State& s = S();
  SyncInOrder(s.movedBodies, [](Rigidbody2D* rb) { rb->PushTransform(); });
  SyncInOrder(s.moved, [](Collider2D* c) { c->Sync(); });
}

void PhysicsWorld::Step(float seconds) {
  State& s = S();
  // Gravity is a plain static that code may change between steps, so it is copied in each time.
  s.world.SetGravity(ToB2(Physics2D::gravity));
  SyncTransforms();
  s.world.Step(seconds, std::max(1, Physics2D::velocityIterations), std::max(1, Physics2D::positionIterations));
  for (Rigidbody2D* rb : s.bodies) rb->PullTransform();
  // Sent last, when the Box2D world is unlocked again and callbacks may create or destroy bodies.
  s.events.Deliver();
}

}  // namespace engine
