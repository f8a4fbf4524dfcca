/*
 * Holds the one Box2D world and the lists of registered bodies and colliders in a State built on
 * first use. Step ties them together: transform changes go into Box2D, the world advances, results
 * return to the transforms, and then the gathered contact events go out.
 */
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
  std::vector<Collider2D*> colliders;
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
void PhysicsWorld::Add(Collider2D* c) { S().colliders.push_back(c); }
void PhysicsWorld::Remove(Collider2D* c) { std::erase(S().colliders, c); }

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
  for (Rigidbody2D* rb : s.bodies) rb->PushTransform();
  for (Collider2D* c : s.colliders) c->Sync();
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
