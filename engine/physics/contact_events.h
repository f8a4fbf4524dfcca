#pragma once
#include <box2d/box2d.h>

#include <deque>
#include <vector>

#include "engine/core/object.h"
#include "engine/physics/collision2d.h"

// Internal to engine/physics: contacts gathered during a step, delivered after it.
namespace engine {

class Collider2D;
class Component;

// Box2D reports touching fixtures; the components see touching colliders. Every collider pair
// counts its touching fixture pairs, so a pair that stops and starts touching again before
// delivery (a rebuilt shape) reports nothing.
class ContactEvents : public b2ContactListener {
 public:
  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact* contact) override;
  // Sends the enters and exits gathered since the last delivery to both sides. A callback may
  // destroy objects, move them or change velocities.
  void Deliver();

 private:
  struct Pair {
    int idA = 0, idB = 0;
    bool trigger = false;
    Ref<Collider2D> a, b;
    int touching = 0;
    bool reported = false;  // an enter was sent and no exit yet
    ContactPoint2D contacts[b2_maxManifoldPoints];  // as seen by a, at first touch
    int contactCount = 0;
    Vector2 velocityA, velocityB;
  };
  enum class Kind { TriggerEnter, TriggerExit, CollisionEnter, CollisionExit };
  Pair& Find(Collider2D* a, Collider2D* b, bool trigger, bool& swapped);
  void Send(std::size_t index);
  void Dispatch(Kind kind, const Ref<Collider2D>& self, const Ref<Collider2D>& other, const Collision2D& record);
  std::vector<Pair> pairs_;
  // Kept from delivery to delivery, so that sending allocates nothing: the records handed to
  // the callbacks (one pair per Send in progress: a callback may step the world again) and
  // the receivers being called (each Dispatch uses the entries past those of its callers).
  struct Records {
    Collision2D seenByA, seenByB;
  };
  std::deque<Records> records_;
  int sending_ = 0;
  std::vector<Ref<Component>> receivers_;
};

}  // namespace engine
