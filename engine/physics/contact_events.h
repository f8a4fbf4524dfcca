#pragma once
#include <box2d/box2d.h>

#include <vector>

#include "engine/core/object.h"
#include "engine/physics/collision2d.h"

// Internal to engine/physics: contacts gathered during a step, delivered after it.
namespace engine {

class Collider2D;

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
    std::vector<ContactPoint2D> contacts;  // as seen by a, at first touch
    Vector2 velocityA, velocityB;
  };
  Pair& Find(Collider2D* a, Collider2D* b, bool trigger, bool& swapped);
  void Send(std::size_t index);
  std::vector<Pair> pairs_;
};

}  // namespace engine
