/*
 * Turns the pieces a collider describes in local space into Box2D fixtures and keeps them in step
 * with its transform. Attach picks the body, either that of the nearest live rigidbody or a static
 * one of its own, and CreateFixtures maps the pieces into that body's space; Detach undoes both.
 * Changing the trigger flag or the offset goes through Rebuild, which chooses the body afresh,
 * while a new material is written into the existing fixtures. Sync compares the transform's
 * version, the owning body and the shape-to-body matrix, and redoes only what changed.
 */
#include "engine/physics/collider2d.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/mathf.h"
#include "engine/physics/box2d_shapes.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody2d.h"

namespace engine {

namespace {

Vector2 Apply(const Matrix4x4& m, Vector2 p) {
  Vector3 r = m.MultiplyPoint3x4({p.x, p.y, 0});
  return {r.x, r.y};
}

// How much a matrix stretches lengths: the longer of its x and y axes.
float RadiusScale(const Matrix4x4& m) {
  // A circle stays a circle under uneven scale: with scale (2, 3) a radius of 0.5 becomes 1.5,
  // taken from the longer axis.
  Vector3 ax = m.MultiplyVector({1, 0, 0}), ay = m.MultiplyVector({0, 1, 0});
  return std::max(Vector2{ax.x, ax.y}.magnitude(), Vector2{ay.x, ay.y}.magnitude());
}

bool Finite(Vector2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

bool Near(const Matrix4x4& a, const Matrix4x4& b) {
  for (int i = 0; i < 16; ++i)
    if (std::abs(a.m[i] - b.m[i]) > 1e-6f) return false;
  return true;
}

// The Box2D shape of one piece in body space; false for a piece too small or not finite.
struct B2Shape {
  b2CircleShape circle;
  b2PolygonShape polygon;
  b2EdgeShape edge;
  b2ChainShape chain;
  // Points at one of the members above, so the struct must stay in place until CreateFixture has
  // cloned the shape.
  const b2Shape* shape = nullptr;
};

// Points are checked after the transform, so a bad matrix is caught as well as a bad point. On
// false, `out.shape` stays null and the caller skips the piece.
bool MakeShape(const ColliderShape& piece, const Matrix4x4& toBody, B2Shape& out) {
  float scale = RadiusScale(toBody);
  std::vector<b2Vec2> pts;
  for (Vector2 p : piece.points) {
    Vector2 q = Apply(toBody, p);
    if (!Finite(q)) return false;
    pts.push_back(ToB2(q));
  }
  float radius = piece.radius * scale;
  if (!std::isfinite(radius) || radius < 0) return false;
  switch (piece.kind) {
    case ColliderShape::Kind::Circle:
      // Written as a negated "greater than", so a radius of exactly half the slop is refused too.
      if (pts.size() != 1 || !(radius > b2_linearSlop * 0.5f)) return false;
      out.circle.m_p = pts[0];
      out.circle.m_radius = radius;
      out.shape = &out.circle;
      return true;
    case ColliderShape::Kind::Segment:
      if (pts.size() != 2 || b2DistanceSquared(pts[0], pts[1]) <= b2_linearSlop * b2_linearSlop) return false;
      out.edge.SetTwoSided(pts[0], pts[1]);
      // The rounding never goes below Box2D's own skin, so a piece with radius 0 still gets
      // b2_polygonRadius.
      out.edge.m_radius = std::max(b2_polygonRadius, radius);
      out.shape = &out.edge;
      return true;
    case ColliderShape::Kind::Polygon: {
      // Box2D asserts on an outline it welds down to a line; only a hull it keeps whole goes in.
      if (pts.size() > b2_maxPolygonVertices) return false;
      const std::vector<b2Vec2> hull = Box2DHull(pts);
      if (hull.empty()) return false;
      out.polygon.Set(hull.data(), static_cast<int32>(hull.size()));
      out.polygon.m_radius = std::max(b2_polygonRadius, radius);
      out.shape = &out.polygon;
      return true;
    }
    case ColliderShape::Kind::Loop: {
      const std::vector<b2Vec2> loop = Box2DLoop(pts);
      if (loop.empty()) return false;
      // The chain takes only the outline; a radius given for a loop has no effect here.
      out.chain.CreateLoop(loop.data(), static_cast<int32>(loop.size()));
      out.shape = &out.chain;
      return true;
    }
  }
  return false;
}

struct BodyPose {
  b2Vec2 position;
  float angle;
};

BodyPose PoseOf(const Transform* t) {
  Vector3 p = t->position();
  return {{p.x, p.y}, t->rotation().eulerAngles().z * Mathf::Deg2Rad};
}

}  // namespace

void Collider2D::OnEnable() {
  // Joins the world and watches the transform before attaching; OnDisable undoes the three steps
  // in reverse order.
  PhysicsWorld::Add(this);
  watched_ = transform();
  watched_->Watch(this);
  Attach();
}

void Collider2D::OnDisable() {
  Detach();
  if (watched_) watched_->Unwatch(this);
  watched_ = nullptr;
  PhysicsWorld::Remove(this);
}

void Collider2D::TransformChanged() { PhysicsWorld::MarkMoved(this); }

void Collider2D::SetIsTrigger(bool trigger) {
  if (trigger == isTrigger_) return;
  isTrigger_ = trigger;
  // Contact pairs are looked up by trigger flag as well as by colliders. Destroying the old
  // fixtures ends their contacts under the old flag, and the new ones begin under the new flag.
  Rebuild();
}

void Collider2D::SetOffset(Vector2 offset) {
  if (!Finite(offset)) {
    Debug::LogWarning("Collider2D: ignored an offset that is not a finite number", this);
    return;
  }
  offset_ = offset;
  Rebuild();
}

void Collider2D::SetSharedMaterial(const PhysicsMaterial2D& material) {
  material_ = material;
  for (b2Fixture* f : fixtures_) {
    f->SetFriction(material.friction);
    f->SetRestitution(material.bounciness);
  }
  // Touching contacts keep their mixed values unless told otherwise.
  if (body_)
    for (b2ContactEdge* e = body_->GetContactList(); e; e = e->next) {
      e->contact->ResetFriction();
      e->contact->ResetRestitution();
    }
}

Rigidbody2D* Collider2D::attachedRigidbody() const { return attachedRigidbody_.get(); }

Rigidbody2D* Collider2D::FindRigidbody() const {
  // Starts at the collider's own object and climbs; a rigidbody that is not live is passed over,
  // and the search goes on above it.
  for (const Transform* t = transform(); t; t = t->parent())
    if (auto* rb = t->gameObject()->GetComponent<Rigidbody2D>(); rb && rb->isLive()) return rb;
  return nullptr;
}

Matrix4x4 Collider2D::ShapeToBody() const {
  const Transform* bodyTransform = attachedRigidbody_ ? attachedRigidbody_->transform() : transform();
  BodyPose pose = PoseOf(bodyTransform);
  // The body's matrix has position and z rotation but no scale, so the transform's scale stays in
  // the result and ends up in the shapes. With an unrotated body at (5, 0) and an unscaled,
  // unrotated collider at (7, 0), the result is a shift by (2, 0).
  Matrix4x4 body = Matrix4x4::TRS({pose.position.x, pose.position.y, 0},
                                  Quaternion::Euler(0, 0, pose.angle * Mathf::Rad2Deg), Vector3::one());
  return body.inverse() * transform()->localToWorldMatrix();
}

void Collider2D::Attach() {
  if (attached_ || !isLive()) return;
  Rigidbody2D* rb = FindRigidbody();
  // Set before CreateFixtures, because ShapeToBody reads it to choose the body's space.
  attachedRigidbody_ = rb;
  if (rb) {
    body_ = rb->body();
    ownsBody_ = false;
  } else {
    // A default b2BodyDef is static, which is what a collider without a rigidbody needs.
    b2BodyDef def;
    BodyPose pose = PoseOf(transform());
    def.position = pose.position;
    def.angle = pose.angle;
    body_ = PhysicsWorld::Get().CreateBody(&def);
    ownsBody_ = true;
  }
  attached_ = true;
  CreateFixtures();
  if (rb) {
    rb->AttachCollider(this);
    rb->ApplyMass();
  }
  syncedVersion_ = transform()->version();
}

void Collider2D::CreateFixtures() {
  // Kept so that Sync can tell whether the fixtures still fit. New fixtures are appended, so
  // callers must have emptied `fixtures_` first.
  builtShapeToBody_ = ShapeToBody();
  std::vector<ColliderShape> pieces;
  BuildShapes(pieces);
  int skipped = 0, crossing = 0;
  for (const ColliderShape& piece : pieces) {
    crossing += piece.crossesItself ? 1 : 0;
    B2Shape shape;
    if (!MakeShape(piece, builtShapeToBody_, shape)) {
      ++skipped;
      continue;
    }
    b2FixtureDef def;
    def.shape = shape.shape;
    def.density = 1;
    def.friction = material_.friction;
    def.restitution = material_.bounciness;
    def.restitutionThreshold = Physics2D::bounceThreshold;
    def.isSensor = isTrigger_;
    // ContactEvents reads this pointer back to find the collider behind a fixture.
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    fixtures_.push_back(body_->CreateFixture(&def));
  }
  if (skipped > 0)
    Debug::LogWarning("Collider2D: " + std::to_string(skipped) + " shape(s) of '" + gameObject()->name +
                          "' are degenerate or not finite and do not collide",
                      this);
  if (crossing > 0)
    Debug::LogWarning("Collider2D: " + std::to_string(crossing) + " outline(s) of '" + gameObject()->name +
                          "' cross themselves and collide along their edges only",
                      this);
}

void Collider2D::Detach() {
  if (!attached_) return;
  attached_ = false;
  // Destroying fixtures ends their contacts; the exits are delivered after the next step.
  auto fixtures = std::move(fixtures_);
  fixtures_.clear();
  if (ownsBody_) {
    // Destroying the body takes its fixtures with it; on a shared body they must be removed one by
    // one, leaving other colliders' fixtures alone.
    PhysicsWorld::Get().DestroyBody(body_);
  } else {
    for (b2Fixture* f : fixtures) body_->DestroyFixture(f);
    if (Rigidbody2D* rb = attachedRigidbody_.get()) {
      rb->DetachCollider(this);
      rb->ApplyMass();
    }
  }
  body_ = nullptr;
  ownsBody_ = false;
  attachedRigidbody_ = nullptr;
}

void Collider2D::Rebuild() {
  Detach();
  Attach();
}

void Collider2D::Sync() {
  if (!attached_) return;
  unsigned long long v = transform()->version();
  // An unchanged version means nothing has moved since the last sync, so the parent search and
  // matrix work are skipped.
  if (v == syncedVersion_) return;
  // A changed transform may mean a new parent, and with it another body.
  if (FindRigidbody() != attachedRigidbody_.get()) {
    Rebuild();
    return;
  }
  if (ownsBody_) {
    BodyPose pose = PoseOf(transform());
    body_->SetTransform(pose.position, pose.angle);
  }
  // When body and collider move together their relation stays the same and the fixtures, with
  // their contacts, survive. A new scale, or a move relative to the rigidbody, changes the matrix
  // and needs new shapes.
  if (!Near(ShapeToBody(), builtShapeToBody_)) {
    Rigidbody2D* rb = attachedRigidbody_.get();
    auto fixtures = std::move(fixtures_);
    fixtures_.clear();
    for (b2Fixture* f : fixtures) body_->DestroyFixture(f);
    CreateFixtures();
    // Replacing fixtures changes what the body's mass is made of, so it is applied again; a static
    // collider has no rigidbody to tell.
    if (rb) rb->ApplyMass();
  }
  syncedVersion_ = v;
}

// Accepts the current transform as already followed, so the next Sync returns early unless the
// transform changes again.
void Collider2D::MarkSynced() { syncedVersion_ = transform()->version(); }

Rect Collider2D::bounds() const {
  std::vector<ColliderShape> pieces;
  BuildShapes(pieces);
  Matrix4x4 toWorld = transform()->localToWorldMatrix();
  float scale = RadiusScale(toWorld);
  constexpr float inf = std::numeric_limits<float>::infinity();
  // Starts inside out so the first point sets both corners. A circle of radius 0.5 centred at (2,
  // 1) under scale 2 gives corners (1, 0) and (3, 2), hence a 2 by 2 rectangle.
  Vector2 lo{inf, inf}, hi{-inf, -inf};
  for (const ColliderShape& piece : pieces)
    for (Vector2 p : piece.points) {
      Vector2 q = Apply(toWorld, p);
      float r = piece.radius * scale;
      lo = {std::min(lo.x, q.x - r), std::min(lo.y, q.y - r)};
      hi = {std::max(hi.x, q.x + r), std::max(hi.y, q.y + r)};
    }
  // Still inside out means there were no points: the result is an empty rectangle at the
  // transform's position.
  if (lo.x > hi.x) {
    Vector3 p = transform()->position();
    return {p.x, p.y, 0, 0};
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool Collider2D::OverlapPoint(Vector2 point) const {
  // Must come first, since it may replace the fixtures tested below. Box2D's edges and chains
  // contain no points, so segment and loop pieces never match.
  PhysicsWorld::SyncTransforms();
  return std::any_of(fixtures_.begin(), fixtures_.end(), [point](b2Fixture* f) { return f->TestPoint(ToB2(point)); });
}

}  // namespace engine
