#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/matrix4x4.h"
#include "engine/core/rect.h"
#include "engine/core/transform.h"
#include "engine/core/vector.h"
#include "engine/physics/physics_material2d.h"

class b2Body;
class b2Fixture;

namespace engine {

class Rigidbody2D;

// A piece of a collider in the collider's local space (offset included).
struct ColliderShape {
  enum class Kind { Circle, Polygon, Segment, Loop };
  Kind kind = Kind::Polygon;
  // circle: the centre; polygon: convex outline of at most 8 corners; segment: two ends;
  // loop: a closed outline of any length, simulated as its edges (one chain of segments)
  std::vector<Vector2> points;
  float radius = 0;             // circle radius, or the rounding of a polygon or segment
  bool crossesItself = false;   // a loop made of an outline that crosses itself (warned about)
};

// Base of the 2D colliders. A collider joins the nearest Rigidbody2D on its object or above
// it; without one it is static and placed by its own transform. Shapes are scaled by the
// transform's lossy scale. Changing a setting rebuilds the shapes.
class Collider2D : public Behaviour, private TransformWatcher {
 public:
  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);
  Vector2 offset() const { return offset_; }
  void SetOffset(Vector2 offset);
  const PhysicsMaterial2D& sharedMaterial() const { return material_; }
  void SetSharedMaterial(const PhysicsMaterial2D& material);

  // The body this collider is a shape of; none for a static collider.
  Rigidbody2D* attachedRigidbody() const;
  // World-space bounding box of the shapes.
  Rect bounds() const;
  // Whether a world point lies inside one of the shapes (false while not simulated).
  // Sees transforms moved by code since the last step.
  bool OverlapPoint(Vector2 point) const;

  // The collider's convex pieces in its local space, as the physics builds them.
  virtual void BuildShapes(std::vector<ColliderShape>& out) const = 0;

  // Internal: used by the physics world and by Rigidbody2D.
  void Attach();
  void Detach();
  void Rebuild();
  bool isAttached() const { return attached_; }
  // Before a step: follows transform changes and a change of the body it belongs to.
  void Sync();
  Rigidbody2D* FindRigidbody() const;
  const std::vector<b2Fixture*>& fixtures() const { return fixtures_; }
  void MarkSynced();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  void TransformChanged() override;
  Matrix4x4 ShapeToBody() const;  // collider local space → body space
  void CreateFixtures();
  bool isTrigger_ = false;
  Vector2 offset_;
  PhysicsMaterial2D material_;
  Ref<Rigidbody2D> attachedRigidbody_;
  b2Body* body_ = nullptr;
  bool ownsBody_ = false;  // a static collider has its own body
  bool attached_ = false;
  std::vector<b2Fixture*> fixtures_;
  Matrix4x4 builtShapeToBody_;
  unsigned long long syncedVersion_ = 0;
  Transform* watched_ = nullptr;      // the transform told of changes while enabled
  unsigned long long physicsOrder_ = 0;  // when it joined the physics world
  bool markedMoved_ = false;          // waits in the physics world's list of moved colliders
};

}  // namespace engine
