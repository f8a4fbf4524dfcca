#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/core/vector.h"

class b2Body;
class b2Joint;

namespace engine {

class Collider2D;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };

// Axes a body may not move along or turn about; they combine as flags.
enum class RigidbodyConstraints2D {
  None = 0,
  FreezePositionX = 1,
  FreezePositionY = 2,
  FreezeRotation = 4,
  FreezePosition = 3,
  FreezeAll = 7,
};
constexpr RigidbodyConstraints2D operator|(RigidbodyConstraints2D a, RigidbodyConstraints2D b) {
  return static_cast<RigidbodyConstraints2D>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool HasFlag(RigidbodyConstraints2D set, RigidbodyConstraints2D flag) {
  return (static_cast<int>(set) & static_cast<int>(flag)) == static_cast<int>(flag);
}

// Continuous detection keeps a fast dynamic body from tunnelling through other dynamic bodies.
enum class CollisionDetectionMode2D { Discrete, Continuous };

// A 2D physics body. Colliders on its object and below it (down to the next body) are its
// shapes. After each physics step its object's transform follows the body; a transform moved
// by code moves the body before the next step. Settings survive the object being deactivated.
class Rigidbody2D : public Component, private TransformWatcher {
 public:
  RigidbodyType2D bodyType() const { return bodyType_; }
  void SetBodyType(RigidbodyType2D type);
  bool isKinematic() const { return bodyType_ == RigidbodyType2D::Kinematic; }

  Vector2 velocity() const;
  void SetVelocity(Vector2 v);
  float angularVelocity() const;  // degrees per second, counter-clockwise
  void SetAngularVelocity(float degreesPerSecond);

  float gravityScale() const { return gravityScale_; }
  void SetGravityScale(float scale);
  // Slowing of the movement and of the turning, per second (0: none), for bodies seen from above.
  float drag() const { return drag_; }
  void SetDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);
  // Total mass; the shapes only decide how it is spread. Must be positive.
  float mass() const { return mass_; }
  void SetMass(float mass);
  bool freezeRotation() const { return HasFlag(constraints_, RigidbodyConstraints2D::FreezeRotation); }
  void SetFreezeRotation(bool freeze);
  // Frozen axes hold inside the solver: a body frozen in x takes no push along x, so what
  // hits it bounces as off a wall, while it still moves along y.
  RigidbodyConstraints2D constraints() const { return constraints_; }
  void SetConstraints(RigidbodyConstraints2D constraints);
  CollisionDetectionMode2D collisionDetectionMode() const { return detectionMode_; }
  void SetCollisionDetectionMode(CollisionDetectionMode2D mode);

  // The body's place (world units) and rotation (degrees), as the physics sees it.
  Vector2 position() const;
  float rotation() const;

  void AddForce(Vector2 force);
  bool IsAwake() const;

  // Internal: used by the colliders and the physics world.
  b2Body* body() const { return body_; }
  void AttachCollider(Collider2D* c);
  void DetachCollider(Collider2D* c);
  void ApplyMass();
  void PushTransform();  // transform → body, when code moved the transform
  void PullTransform();  // body → transform, after a step

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  void TransformChanged() override;
  void CreateBody();
  void DestroyBody();
  void PinToPlace();  // holds frozen position axes where the body is now
  void Unpin();
  RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
  float gravityScale_ = 1;
  float drag_ = 0;
  float angularDrag_ = 0;
  float mass_ = 1;
  RigidbodyConstraints2D constraints_ = RigidbodyConstraints2D::None;
  CollisionDetectionMode2D detectionMode_ = CollisionDetectionMode2D::Discrete;
  Vector2 velocity_;           // kept while there is no body
  float angularVelocity_ = 0;  // radians per second, kept while there is no body
  b2Body* body_ = nullptr;
  b2Joint* pin_ = nullptr;
  std::vector<Collider2D*> colliders_;
  unsigned long long syncedVersion_ = 0;
  Transform* watched_ = nullptr;         // the transform told of changes while there is a body
  unsigned long long physicsOrder_ = 0;  // when it joined the physics world
  bool markedMoved_ = false;             // waits in the physics world's list of moved bodies
};

}  // namespace engine
