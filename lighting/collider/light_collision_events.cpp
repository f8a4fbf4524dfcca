/*
 * Finds the colliders a light reaches and tells them when that starts, lasts and ends. Update
 * calls Collect, in which CollectReached makes a record per reachable collider and RemoveHidden
 * takes away the points shadowed by other colliders' edges. Points are relative to the light, so
 * the shadow test has the light at the origin. The records sit in one static store shared by all
 * lights, so a result must be used up before the next Collect.
 */
#include "lighting/collider/light_collision_events.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/transform.h"
#include "engine/render/sprite_renderer.h"
#include "lighting/collider/lighting_collider_2d.h"
#include "lighting/geometry/math2d.h"
#include "lighting/source/lighting_source_2d.h"

namespace {

// Reused records: entries past `count` keep their point storage for later frames.
struct CollisionStore {
  std::vector<LightCollision2D> entries;
  std::vector<char> marked;
  std::size_t count = 0;

  // Only the points are cleared, so the caller must set the other fields. The reference holds
  // until the next call, which may grow the vector and move the records.
  LightCollision2D& Next() {
    if (count == entries.size()) entries.emplace_back();
    LightCollision2D& entry = entries[count++];
    entry.pointsColliding.clear();
    return entry;
  }
};

CollisionStore& Store() {
  static CollisionStore store;
  return store;
}

engine::Vector2 Position2D(const engine::Transform& t) {
  const engine::Vector3 p = t.position();
  return {p.x, p.y};
}

// Colliders with geometry within reach of the light; mesh kinds have no outline here.
bool InReach(LightingCollider2D& collider, const LightingSource2D& light) {
  const ColliderType type = collider.shape.colliderType;
  if (type != ColliderType::Collider && type != ColliderType::SpriteCustomPhysicsShape) return false;
  const float distance = engine::Vector2::Distance(collider.Position2D(), Position2D(*light.transform()));
  // With a bounding distance of 2 and a light size of 5, a collider 7 away still counts. Near
  // looks out to 1.5 times the light size, so its list needs this narrower test.
  return distance <= collider.shape.GetFrustumDistance(*collider.transform()) + light.lightSize;
}

// A point pushed along its own direction from the light (a point at the light stays).
Vector2D PushedOut(const Vector2D& point, double distance) {
  const double length = std::hypot(point.x, point.y);
  if (length == 0) return point;
  // For the point (3, 4) and a distance of 10 the length is 5, giving (9, 12), which is 15 from
  // the light.
  return {point.x + point.x / length * distance, point.y + point.y / length * distance};
}

void CollectReached(LightingSource2D& light, CollisionStore& store) {
  const engine::Vector2 centre = Position2D(*light.transform());
  const double reachSquared = static_cast<double>(light.lightSize) * light.lightSize;
  for (LightingCollider2D* collider : LightingCollider2D::Near(light)) {
    if (!InReach(*collider, light)) continue;
    const Polygon2DPtrList* polygons = collider->WorldPolygons();
    if (!polygons || polygons->empty()) continue;
    LightCollision2D& collision = store.Next();
    collision.lightSource = &light;
    collision.collider = collider;
    collision.lightingEventState = LightingEventState::None;
    for (const auto& point : polygons->front()->pointsList) {
      const Vector2D relative(point->x - centre.x, point->y - centre.y);
      if (relative.x * relative.x + relative.y * relative.y <= reachSquared) collision.pointsColliding.push_back(relative);
    }
  }
}

// Drops the points of other colliders' collisions that lie in the shadow of one edge.
void HideBehindEdge(const Pair2D& edge, const LightingCollider2D* caster, engine::Vector2 scale,
                    engine::Vector2 centre, double r, CollisionStore& store) {
  const Vector2D a(edge.A->x * scale.x - centre.x, edge.A->y * scale.y - centre.y);
  const Vector2D b(edge.B->x * scale.x - centre.x, edge.B->y * scale.y - centre.y);
  Polygon2D& quad = LightingSource2D::eventPoly;
  // The far corners come first, then the near ones in reverse, so the outline runs round the
  // shadow without crossing itself. RemoveHidden must have given the shared polygon its four
  // points before.
  quad.pointsList[0]->Set(PushedOut(a, r));
  quad.pointsList[1]->Set(PushedOut(b, r));
  quad.pointsList[2]->Set(b);
  quad.pointsList[3]->Set(a);
  for (std::size_t i = 0; i < store.count; ++i) {
    LightCollision2D& collision = store.entries[i];
    // A collider's own points lie on its edges, so without this test it could hide itself.
    if (collision.collider.get() == caster) continue;
    std::erase_if(collision.pointsColliding, [&](const Vector2D& p) { return Math2D::PointInPoly(p, quad); });
    // Marked rather than erased, so the records stay in place until RemoveHidden has walked
    // through every edge.
    if (collision.pointsColliding.empty()) store.marked[i] = 1;
  }
}

void RemoveHidden(LightingSource2D& light, CollisionStore& store) {
  store.marked.assign(store.count, 0);
  if (LightingSource2D::eventPoly.pointsList.size() != 4) {
    LightingSource2D::eventPoly.pointsList.clear();
    for (int i = 0; i < 4; ++i) LightingSource2D::eventPoly.AddPoint(0.0f, 0.0f);
  }
  const engine::Transform& t = *light.transform();
  const engine::Vector2 scale{t.lossyScale().x, t.localScale().y};
  const engine::Vector2 centre = Position2D(t);
  // A light of size 10 pushes the corners out by about 14.14. The far side of the shadow then
  // stays at least 10 from the light for an edge that spans up to a right angle as seen from
  // there.
  const double r = light.lightSize * std::sqrt(2.0);
  // Casters come from the neighbourhood, not from the store, so a collider already marked as
  // hidden still shades others and the walk's order does not change the result.
  for (LightingCollider2D* caster : LightingCollider2D::Near(light)) {
    if (!InReach(*caster, light)) continue;
    const Pair2DListList* pairs = caster->WorldPairs();
    if (!pairs) continue;
    for (const Pair2DList& list : *pairs)
      for (const Pair2D& edge : list) HideBehindEdge(edge, caster, scale, centre, r, store);
  }
  // Keep the unmarked ones in order; swapping keeps every record's point storage.
  std::size_t kept = 0;
  // With marks 0, 1, 0 the third record swaps places with the second and two are kept.
  for (std::size_t i = 0; i < store.count; ++i)
    if (!store.marked[i]) std::swap(store.entries[kept++], store.entries[i]);
  store.count = kept;
}

bool Contains(std::span<LightCollision2D> collisions, const LightingCollider2D* collider) {
  return std::any_of(collisions.begin(), collisions.end(),
                     [&](const LightCollision2D& c) { return c.collider.get() == collider; });
}

void SendExit(LightingSource2D& light, LightingCollider2D& collider) {
  static LightCollision2D exit;
  exit.lightSource = &light;
  exit.collider = &collider;
  exit.pointsColliding.clear();
  exit.lightingEventState = LightingEventState::OnCollisionExit;
  collider.CollisionEvent(exit);
}

}  // namespace

std::span<LightCollision2D> LightCollisionEvents::Collect(LightingSource2D& light) {
  CollisionStore& store = Store();
  store.count = 0;
  CollectReached(light, store);
  RemoveHidden(light, store);
  return {store.entries.data(), store.count};
}

// With A and B in the cache and B and C reached, A is told exit and leaves the cache, B is told
// OnCollision, and C is added and told OnCollisionEnter. Exits go out before the others.
void LightCollisionEvents::Update(LightingSource2D& light) {
  std::span<LightCollision2D> collisions = Collect(light);
  auto& cache = light.lightignEventCache;
  // An exit handler may destroy other cached colliders: each entry is read again before it is
  // told anything, and one destroyed meanwhile (or since the last update) is dropped unheard.
  for (std::size_t i = 0; i < cache.size();) {
    LightingCollider2D* collider = cache[i].get();
    if (collider && Contains(collisions, collider)) {
      ++i;
      continue;
    }
    // Taken out before the handler runs, so the cache is already in order when foreign code is
    // called. The next entry moves into this index, which is why i does not advance.
    cache.erase(cache.begin() + static_cast<std::ptrdiff_t>(i));
    if (collider) SendExit(light, *collider);
  }
  for (LightCollision2D& collision : collisions) {
    LightingCollider2D* collider = collision.collider.get();
    if (!collider) continue;
    const bool cached = std::any_of(cache.begin(), cache.end(), [&](const auto& c) { return c.get() == collider; });
    collision.lightingEventState = cached ? LightingEventState::OnCollision : LightingEventState::OnCollisionEnter;
    if (!cached) cache.push_back(collider);
    collider->CollisionEvent(collision);
  }
}
