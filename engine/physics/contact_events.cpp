#include "engine/physics/contact_events.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody2d.h"

namespace engine {

namespace {
Collider2D* Owner(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

// The live components that hear about a collider: those of its object and, when the body
// sits on another object, those of the body's object too.
std::vector<Ref<Component>> Receivers(Collider2D* c) {
  std::vector<Ref<Component>> out;
  auto add = [&out](GameObject* go) {
    for (auto& comp : go->components()) out.emplace_back(comp.get());
  };
  add(c->gameObject());
  if (Rigidbody2D* rb = c->attachedRigidbody(); rb && rb->gameObject() != c->gameObject()) add(rb->gameObject());
  return out;
}

enum class Kind { TriggerEnter, TriggerExit, CollisionEnter, CollisionExit };

// Calls one hook on every receiver of `self`, while both colliders still exist.
void Dispatch(Kind kind, const Ref<Collider2D>& self, const Ref<Collider2D>& other, const Collision2D& record) {
  for (Ref<Component>& r : Receivers(self.get())) {
    if (!self || !other) return;
    Component* c = r.get();
    if (!c || !c->isLive()) continue;
    switch (kind) {
      case Kind::TriggerEnter: c->OnTriggerEnter2D(other.get()); break;
      case Kind::TriggerExit: c->OnTriggerExit2D(other.get()); break;
      case Kind::CollisionEnter: c->OnCollisionEnter2D(record); break;
      case Kind::CollisionExit: c->OnCollisionExit2D(record); break;
    }
  }
}

Collision2D Record(Collider2D* self, Collider2D* other, std::vector<ContactPoint2D> contacts, Vector2 relative) {
  Collision2D r;
  r.gameObject = other->gameObject();
  r.collider = other;
  r.otherCollider = self;
  r.rigidbody = other->attachedRigidbody();
  r.otherRigidbody = self->attachedRigidbody();
  r.contacts = std::move(contacts);
  r.relativeVelocity = relative;
  return r;
}
}  // namespace

ContactEvents::Pair& ContactEvents::Find(Collider2D* a, Collider2D* b, bool trigger, bool& swapped) {
  int ia = a->GetInstanceID(), ib = b->GetInstanceID();
  for (Pair& p : pairs_) {
    if (p.trigger != trigger) continue;
    if (p.idA == ia && p.idB == ib) {
      swapped = false;
      return p;
    }
    if (p.idA == ib && p.idB == ia) {
      swapped = true;
      return p;
    }
  }
  swapped = false;
  Pair& p = pairs_.emplace_back();
  p.idA = ia;
  p.idB = ib;
  p.trigger = trigger;
  p.a = a;
  p.b = b;
  return p;
}

void ContactEvents::BeginContact(b2Contact* contact) {
  b2Fixture *fa = contact->GetFixtureA(), *fb = contact->GetFixtureB();
  Collider2D *a = Owner(fa), *b = Owner(fb);
  if (!a || !b || a == b) return;
  bool swapped = false;
  Pair& p = Find(a, b, fa->IsSensor() || fb->IsSensor(), swapped);
  if (p.touching++ > 0 || p.reported) return;
  // First touch of the pair: keep what it looked like for the enter callbacks.
  b2WorldManifold world;
  contact->GetWorldManifold(&world);
  // Box2D's normal points from fixture A to B; ours, seen by p.a, points from p.b to p.a.
  Vector2 normal = FromB2(swapped ? world.normal : -world.normal);
  p.contacts.clear();
  for (int i = 0; i < contact->GetManifold()->pointCount; ++i)
    p.contacts.push_back({FromB2(world.points[i]), normal, world.separations[i]});
  Vector2 va = FromB2(fa->GetBody()->GetLinearVelocity()), vb = FromB2(fb->GetBody()->GetLinearVelocity());
  p.velocityA = swapped ? vb : va;
  p.velocityB = swapped ? va : vb;
}

void ContactEvents::EndContact(b2Contact* contact) {
  b2Fixture *fa = contact->GetFixtureA(), *fb = contact->GetFixtureB();
  Collider2D *a = Owner(fa), *b = Owner(fb);
  if (!a || !b || a == b) return;
  bool trigger = fa->IsSensor() || fb->IsSensor();
  int ia = a->GetInstanceID(), ib = b->GetInstanceID();
  for (Pair& p : pairs_)
    if (p.trigger == trigger && ((p.idA == ia && p.idB == ib) || (p.idA == ib && p.idB == ia))) {
      if (p.touching > 0) --p.touching;
      return;
    }
}

void ContactEvents::Deliver() {
  // Callbacks may end contacts (destroying colliders) but cannot begin any: no pair is added
  // while this runs, so indices stay valid.
  for (std::size_t i = 0; i < pairs_.size(); ++i) Send(i);
  std::erase_if(pairs_, [](const Pair& p) { return p.touching == 0 && (!p.reported || !p.a || !p.b); });
}

void ContactEvents::Send(std::size_t index) {
  Pair& p = pairs_[index];
  bool enter = p.touching > 0 && !p.reported;
  bool exit = p.touching == 0 && p.reported;
  if (!enter && !exit) return;
  p.reported = enter;
  // An exit from a destroyed collider is dropped: there is nothing left to name in it.
  if (!p.a || !p.b) return;
  Ref<Collider2D> a = p.a, b = p.b;
  bool trigger = p.trigger;
  std::vector<ContactPoint2D> seenByA = enter ? p.contacts : std::vector<ContactPoint2D>{};
  std::vector<ContactPoint2D> seenByB = seenByA;
  for (ContactPoint2D& c : seenByB) c.normal = -c.normal;
  Vector2 va = p.velocityA, vb = p.velocityB;
  Kind kind = trigger ? (enter ? Kind::TriggerEnter : Kind::TriggerExit)
                      : (enter ? Kind::CollisionEnter : Kind::CollisionExit);
  Dispatch(kind, a, b, Record(a.get(), b.get(), std::move(seenByA), vb - va));
  if (!a || !b) return;
  Dispatch(kind, b, a, Record(b.get(), a.get(), std::move(seenByB), va - vb));
}

}  // namespace engine
