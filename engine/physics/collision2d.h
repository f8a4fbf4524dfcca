#pragma once
#include <vector>

#include "engine/core/vector.h"

namespace engine {

class Collider2D;
class GameObject;
class Rigidbody2D;

// One point where two colliders touch, in world units. The normal points from the other
// collider towards the receiver's own collider.
struct ContactPoint2D {
  Vector2 point;
  Vector2 normal;
  float separation = 0;  // negative while the shapes overlap
};

// What a collision callback receives. Seen from the receiver: `collider` and `gameObject`
// belong to the other side, `otherCollider` is the receiver's own collider. The pointers are
// valid for the duration of the callback only.
struct Collision2D {
  GameObject* gameObject = nullptr;
  Collider2D* collider = nullptr;
  Collider2D* otherCollider = nullptr;
  Rigidbody2D* rigidbody = nullptr;       // the other side's body, none for a static collider
  Rigidbody2D* otherRigidbody = nullptr;  // the receiver's body
  std::vector<ContactPoint2D> contacts;   // empty in exit callbacks
  Vector2 relativeVelocity;               // other side's velocity minus the receiver's, at first touch
  int contactCount() const { return static_cast<int>(contacts.size()); }
  const ContactPoint2D& GetContact(int i) const { return contacts[i]; }
};

}  // namespace engine
