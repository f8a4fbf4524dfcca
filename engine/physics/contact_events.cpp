#include "engine/physics/contact_events.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody2d.h"

namespace engine {

namespace {
Collider2D* Owner(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

// Fills `r` as `self` sees the contact; the contact list keeps its storage.
void Fill(Collision2D& r, Collider2D* self, Collider2D* other, const ContactPoint2D* contacts, int count, bool flip,
          Vector2 relative) {
  r.gameObject = other->gameObject();
  r.collider = other;
  r.otherCollider = self;
  r.rigidbody = other->attachedRigidbody();
  r.otherRigidbody = self->attachedRigidbody();
  r.contacts.assign(contacts, contacts + count);
  if (flip)
    for (ContactPoint2D& c : r.contacts) c.normal = -c.normal;
  r.relativeVelocity = relative;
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
  p.contactCount = contact->GetManifold()->pointCount;
  for (int i = 0; i < p.contactCount; ++i) p.contacts[i] = {FromB2(world.points[i]), normal, world.separations[i]};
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

// The live components that hear about a collider are those of its object and, when the body
// sits on another object, those of the body's object too. Calls one hook on each of them,
// while both colliders still exist.
void ContactEvents::Dispatch(Kind kind, const Ref<Collider2D>& self, const Ref<Collider2D>& other,
                             const Collision2D& record) {
  std::size_t base = receivers_.size();
  auto add = [this](GameObject* go) {
    for (auto& comp : go->components()) receivers_.emplace_back(comp.get());
  };
  add(self->gameObject());
  if (Rigidbody2D* rb = self->attachedRigidbody(); rb && rb->gameObject() != self->gameObject()) add(rb->gameObject());
  for (std::size_t i = base; i < receivers_.size() && self && other; ++i) {
    Component* c = receivers_[i].get();
    if (!c || !c->isLive()) continue;
    switch (kind) {
      case Kind::TriggerEnter: c->OnTriggerEnter2D(other.get()); break;
      case Kind::TriggerExit: c->OnTriggerExit2D(other.get()); break;
      case Kind::CollisionEnter: c->OnCollisionEnter2D(record); break;
      case Kind::CollisionExit: c->OnCollisionExit2D(record); break;
    }
  }
  receivers_.resize(base);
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
  Kind kind = p.trigger ? (enter ? Kind::TriggerEnter : Kind::TriggerExit)
                        : (enter ? Kind::CollisionEnter : Kind::CollisionExit);
  if (static_cast<std::size_t>(sending_) == records_.size()) records_.emplace_back();
  Records& r = records_[static_cast<std::size_t>(sending_)];
  int count = enter ? p.contactCount : 0;
  Fill(r.seenByA, a.get(), b.get(), p.contacts, count, false, p.velocityB - p.velocityA);
  Fill(r.seenByB, b.get(), a.get(), p.contacts, count, true, p.velocityA - p.velocityB);
  ++sending_;
  Dispatch(kind, a, b, r.seenByA);
  if (a && b) Dispatch(kind, b, a, r.seenByB);
  --sending_;
}

}  // namespace engine
