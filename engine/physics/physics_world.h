#pragma once
#include <box2d/box2d.h>

#include <vector>

#include "engine/core/vector.h"

// Internal to engine/physics: the Box2D world and the registries of simulated components.
namespace engine {

class Collider2D;
class Rigidbody2D;

inline b2Vec2 ToB2(Vector2 v) { return {v.x, v.y}; }
inline Vector2 FromB2(b2Vec2 v) { return {v.x, v.y}; }

class PhysicsWorld {
 public:
  static b2World& Get();
  // A static body at the origin that joints hold bodies against.
  static b2Body* Ground();
  static void Add(Rigidbody2D* rb);
  static void Remove(Rigidbody2D* rb);
  static void Add(Collider2D* c);
  static void Remove(Collider2D* c);
  // The transform of a collider or body changed: it is synced before the next step (only
  // those are).
  static void MarkMoved(Collider2D* c);
  static void MarkMoved(Rigidbody2D* rb);
  // Moves colliders to the body they now belong to (after a body came or went).
  static void RefreshAttachments();
  // Moves bodies and static colliders to where code put their transforms: the bodies, then the
  // colliders, whose transforms changed since they were last synced, each in the order they came.
  static void SyncTransforms();
  static void Step(float seconds);

 private:
  template <class T, class SyncOne>
  static void SyncInOrder(std::vector<T*>& marked, SyncOne sync);
};

}  // namespace engine
