/*
 * Keeps a Box2D body in step with a component. Settings live in the component's fields and are
 * copied into the body while there is one, so they outlast it: enabling builds the body from them,
 * disabling reads the velocities back and destroys it. Before a step PushTransform carries
 * transforms moved by code into the body, and after it PullTransform carries the simulated pose
 * back; syncedVersion_ keeps the second from triggering the first. Mass and the position pin are
 * derived, so setters that disturb them work them out again.
 */
#include "engine/physics/rigidbody2d.h"

#include <algorithm>
#include <cmath>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/mathf.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics_world.h"

namespace engine {

namespace {
constexpr float kDegToRad = Mathf::Deg2Rad;

b2BodyType ToB2(RigidbodyType2D type) {
  switch (type) {
    case RigidbodyType2D::Kinematic: return b2_kinematicBody;
    case RigidbodyType2D::Static: return b2_staticBody;
    default: return b2_dynamicBody;
  }
}

float ZAngleRadians(const Transform* t) { return t->rotation().eulerAngles().z * kDegToRad; }

// Smallest difference of two angles in degrees.
float AngleGap(float a, float b) {
  // From 10 to 350 the difference is 340, which folds to 20, so a small turn through zero counts
  // as small.
  float d = Mathf::Repeat360(b - a);
  return d > 180 ? 360 - d : d;
}
}  // namespace

void Rigidbody2D::OnEnable() { CreateBody(); }
void Rigidbody2D::OnDisable() { DestroyBody(); }

void Rigidbody2D::CreateBody() {
  b2BodyDef def;
  def.type = ToB2(bodyType_);
  Vector3 p = transform()->position();
  def.position = {p.x, p.y};
  def.angle = ZAngleRadians(transform());
  // Box2D static bodies have no velocity; the stored one stays in the fields.
  if (bodyType_ != RigidbodyType2D::Static) {
    def.linearVelocity = engine::ToB2(velocity_);
    def.angularVelocity = angularVelocity_;
  }
  def.gravityScale = gravityScale_;
  def.linearDamping = drag_;
  def.angularDamping = angularDrag_;
  def.fixedRotation = freezeRotation();
  def.bullet = detectionMode_ == CollisionDetectionMode2D::Continuous;
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);
  body_ = PhysicsWorld::Get().CreateBody(&def);
  // The body was just built from this transform, so PushTransform has nothing to do until the
  // version changes again.
  syncedVersion_ = transform()->version();
  PhysicsWorld::Add(this);
  watched_ = transform();
  watched_->Watch(this);
  PinToPlace();
  // Has each collider look up its body again, so that those now under this one are rebuilt onto
  // it. This comes last because body_ must be set by then.
  PhysicsWorld::RefreshAttachments();
}

void Rigidbody2D::DestroyBody() {
  if (!body_) return;
  // The simulation has changed the velocities since they were last set; saving them lets
  // CreateBody resume the motion.
  velocity_ = FromB2(body_->GetLinearVelocity());
  angularVelocity_ = body_->GetAngularVelocity();
  // The colliders let go of their fixtures first; they then rejoin another body or go static.
  auto attached = colliders_;
  // Walks a copy, because a collider that lets go may call DetachCollider, which erases from
  // colliders_.
  for (Collider2D* c : attached) c->Detach();
  colliders_.clear();
  if (watched_) watched_->Unwatch(this);
  watched_ = nullptr;
  PhysicsWorld::Remove(this);
  // Box2D destroys a body's joints along with it, so the pin must go first or pin_ would be left
  // dangling.
  Unpin();
  PhysicsWorld::Get().DestroyBody(body_);
  body_ = nullptr;
  PhysicsWorld::RefreshAttachments();
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
  if (type == bodyType_) return;
  bodyType_ = type;
  if (!body_) return;
  body_->SetType(ToB2(type));
  // SetType makes Box2D work out the mass from the shapes again, which would lose the mass set
  // here.
  ApplyMass();
}

Vector2 Rigidbody2D::velocity() const { return body_ ? FromB2(body_->GetLinearVelocity()) : velocity_; }

void Rigidbody2D::SetVelocity(Vector2 v) {
  if (!std::isfinite(v.x) || !std::isfinite(v.y)) {
    Debug::LogWarning("Rigidbody2D: ignored a velocity that is not a finite number", this);
    return;
  }
  velocity_ = v;
  if (body_) body_->SetLinearVelocity(engine::ToB2(v));
}

float Rigidbody2D::angularVelocity() const {
  // Kept in radians as Box2D does, given out in degrees.
  return (body_ ? body_->GetAngularVelocity() : angularVelocity_) / kDegToRad;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  if (!std::isfinite(degreesPerSecond)) return;
  angularVelocity_ = degreesPerSecond * kDegToRad;
  if (body_) body_->SetAngularVelocity(angularVelocity_);
}

void Rigidbody2D::SetGravityScale(float scale) {
  if (!std::isfinite(scale)) return;
  gravityScale_ = scale;
  if (body_) body_->SetGravityScale(scale);
}

void Rigidbody2D::SetDrag(float drag) {
  // Written as a negated comparison so that NaN is refused along with negative values.
  if (!(drag >= 0) || !std::isfinite(drag)) return;
  drag_ = drag;
  if (body_) body_->SetLinearDamping(drag);
}

void Rigidbody2D::SetAngularDrag(float drag) {
  if (!(drag >= 0) || !std::isfinite(drag)) return;
  angularDrag_ = drag;
  if (body_) body_->SetAngularDamping(drag);
}

void Rigidbody2D::SetMass(float mass) {
  if (!(mass > 0) || !std::isfinite(mass)) {
    Debug::LogWarning("Rigidbody2D: mass must be a positive number", this);
    return;
  }
  mass_ = mass;
  ApplyMass();
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
  // Clears only the rotation flag: unfreezing from FreezeAll gives 7 & ~4 = 3, so both position
  // axes stay frozen.
  int rest = static_cast<int>(constraints_) & ~static_cast<int>(RigidbodyConstraints2D::FreezeRotation);
  SetConstraints(static_cast<RigidbodyConstraints2D>(
      rest | (freeze ? static_cast<int>(RigidbodyConstraints2D::FreezeRotation) : 0)));
}

void Rigidbody2D::SetConstraints(RigidbodyConstraints2D constraints) {
  constraints_ = static_cast<RigidbodyConstraints2D>(static_cast<int>(constraints) & 7);
  if (!body_) return;
  body_->SetFixedRotation(freezeRotation());
  // Changing the fixed rotation also resets Box2D's mass data, so the mass is applied again.
  ApplyMass();
  PinToPlace();
}

void Rigidbody2D::Unpin() {
  if (pin_) PhysicsWorld::Get().DestroyJoint(pin_);
  pin_ = nullptr;
}

void Rigidbody2D::PinToPlace() {
  // Dropping the old pin first makes this the way to move a pin and also to remove it when no
  // position axis is frozen any more.
  Unpin();
  bool x = HasFlag(constraints_, RigidbodyConstraints2D::FreezePositionX);
  bool y = HasFlag(constraints_, RigidbodyConstraints2D::FreezePositionY);
  if (!body_ || (!x && !y)) return;
  b2Body* ground = PhysicsWorld::Ground();
  b2Vec2 at = body_->GetPosition();
  if (x && y) {
    b2RevoluteJointDef def;
    // A revolute joint holds the point but lets the body turn; frozen rotation is handled by the
    // body's own flag.
    def.Initialize(ground, body_, at);
    pin_ = PhysicsWorld::Get().CreateJoint(&def);
    return;
  }
  // A wheel joint without a spring: locked across its axis, free along it and in rotation.
  b2WheelJointDef def;
  // The axis is the direction left free: frozen x gives (0, 1), frozen y gives (1, 0).
  def.Initialize(ground, body_, at, x ? b2Vec2(0, 1) : b2Vec2(1, 0));
  pin_ = PhysicsWorld::Get().CreateJoint(&def);
}

void Rigidbody2D::SetCollisionDetectionMode(CollisionDetectionMode2D mode) {
  detectionMode_ = mode;
  if (body_) body_->SetBullet(mode == CollisionDetectionMode2D::Continuous);
}

Vector2 Rigidbody2D::position() const {
  if (body_) return FromB2(body_->GetPosition());
  Vector3 p = transform()->position();
  return {p.x, p.y};
}

float Rigidbody2D::rotation() const {
  // Box2D does not wrap angles, so a body that has turned twice from 0 reads 720 here.
  return body_ ? body_->GetAngle() / kDegToRad : transform()->rotation().eulerAngles().z;
}

void Rigidbody2D::AddForce(Vector2 force) {
  // The last argument wakes a sleeping body, which would otherwise ignore the force.
  if (body_ && std::isfinite(force.x) && std::isfinite(force.y)) body_->ApplyForceToCenter(engine::ToB2(force), true);
}

bool Rigidbody2D::IsAwake() const { return body_ && body_->IsAwake(); }

void Rigidbody2D::AttachCollider(Collider2D* c) {
  if (std::find(colliders_.begin(), colliders_.end(), c) == colliders_.end()) colliders_.push_back(c);
}

void Rigidbody2D::DetachCollider(Collider2D* c) { std::erase(colliders_, c); }

void Rigidbody2D::ApplyMass() {
  if (!body_ || bodyType_ != RigidbodyType2D::Dynamic) return;
  // Box2D spreads mass by area; the body's total is ours, so scale it, inertia included.
  body_->ResetMassData();
  b2MassData data;
  body_->GetMassData(&data);
  float scale = data.mass > 0 ? mass_ / data.mass : 1;
  float centre2 = b2Dot(data.center, data.center);
  // Box2D gives inertia about the body's origin, but only the part about the centre of mass scales
  // with mass; the offset part is added back for the new mass. With shapes of mass 4, inertia 10
  // and a centre 1 away, 6 lies at the centre; for mass_ 2 that becomes 6 * 0.5 + 2 * 1 = 5.
  float inertiaAtCentre = std::max(0.0f, data.I - data.mass * centre2);
  data.I = inertiaAtCentre * scale + mass_ * centre2;
  data.mass = mass_;
  body_->SetMassData(&data);
}

void Rigidbody2D::TransformChanged() { PhysicsWorld::MarkMoved(this); }

void Rigidbody2D::PushTransform() {
  unsigned long long v = transform()->version();
  // A body can be marked by PullTransform's own writes; the version recorded there ends the matter
  // here, so the simulated pose is not pushed back.
  if (!body_ || v == syncedVersion_) return;
  Vector3 p = transform()->position();
  body_->SetTransform({p.x, p.y}, ZAngleRadians(transform()));
  syncedVersion_ = v;
  if (pin_) PinToPlace();  // code moved the body: its frozen axes hold at the new place
}

void Rigidbody2D::PullTransform() {
  if (!body_ || bodyType_ == RigidbodyType2D::Static || !body_->IsAwake()) return;
  b2Vec2 p = body_->GetPosition();
  Transform* t = transform();
  Vector3 now = t->position();
  float angle = body_->GetAngle() / kDegToRad;
  float current = t->rotation().eulerAngles().z;
  // Untouched transforms keep their version, so change detection elsewhere stays quiet.
  bool moved = now.x != p.x || now.y != p.y;
  // The angle went through a quaternion and back, so an exact comparison would see rounding as a
  // turn.
  bool turned = AngleGap(current, angle) > 1e-4f;
  // The physics has no z, so the transform keeps its own.
  if (moved) t->SetPosition({p.x, p.y, now.z});
  if (turned) t->SetRotation(Quaternion::Euler(0, 0, angle));
  // Taken after both writes, so that they do not count as a move by code.
  syncedVersion_ = t->version();
  if (moved || turned)
    for (Collider2D* c : colliders_) c->MarkSynced();
}

}  // namespace engine
