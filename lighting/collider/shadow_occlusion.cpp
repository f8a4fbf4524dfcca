#include "lighting/collider/shadow_occlusion.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "lighting/buffer/lighting_buffer_2d.h"
#include "lighting/buffer/lighting_buffer_plan.h"
#include "lighting/collider/lighting_collider_2d.h"
#include "lighting/source/lighting_source_2d.h"

namespace {

constexpr double kPi = std::numbers::pi;

// A caster as seen from the light: its angles (a0 ≤ a1, unwrapped about its own direction) and
// the nearest and farthest distance of its outline.
struct Caster {
  const LightingCollider2D* collider;
  double a0, a1, rMin, rMax;
  bool occludes;  // one closed outline away from the light: beyond rMax its angles are black
};

struct Interval {
  double a0, a1;
};

struct State {
  bool active = false;
  double margin = 0;  // light space: a quarter of a buffer pixel
  std::vector<Caster> casters;
  std::vector<const Caster*> byFar;  // occluders by rMax
  std::vector<Interval> covered;     // disjoint, sorted
  std::vector<const LightingCollider2D*> hidden;  // sorted
  std::vector<Interval> reaching;    // Open's scratch
};

State& Get() {
  static State state;
  return state;
}

double DistanceToSegment(const Vector2D& a, const Vector2D& b) {
  const double abx = b.x - a.x, aby = b.y - a.y, len2 = abx * abx + aby * aby;
  const double t = len2 > 0 ? std::clamp(-(a.x * abx + a.y * aby) / len2, 0.0, 1.0) : 0;
  return std::hypot(a.x + t * abx, a.y + t * aby);
}

// The caster's angles and distances in light space; false when it reaches round the light.
bool Measure(const Polygon2DPtrList& polygons, const Vector2D& light, Caster& out) {
  const Vector2D& first = *polygons.front()->pointsList.front();
  const double reference = std::atan2(first.y - light.y, first.x - light.x);
  double lo = 0, hi = 0;
  out.rMin = 1e300;
  out.rMax = 0;
  for (const auto& polygon : polygons) {
    const Vector2DList& points = polygon->pointsList;
    for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
      const Vector2D p(points[i]->x - light.x, points[i]->y - light.y);
      const Vector2D q(points[j]->x - light.x, points[j]->y - light.y);
      const double d = std::remainder(std::atan2(p.y, p.x) - reference, 2 * kPi);
      lo = std::min(lo, d);
      hi = std::max(hi, d);
      out.rMax = std::max(out.rMax, std::hypot(p.x, p.y));
      out.rMin = std::min(out.rMin, DistanceToSegment(p, q));
    }
  }
  out.a0 = reference + lo;
  out.a1 = reference + hi;
  return hi - lo < kPi * 0.75 && out.rMin > 0;
}

// Calls f on the pieces of [a0, a1] within [-π, π].
template <class F>
void Pieces(double a0, double a1, F f) {
  const double shift = std::floor((a0 + kPi) / (2 * kPi)) * 2 * kPi;
  a0 -= shift;
  a1 -= shift;
  if (a1 <= kPi) {
    f(a0, a1);
  } else {
    f(a0, kPi);
    f(-kPi, std::min(a1 - 2 * kPi, kPi));
  }
}

void Cover(std::vector<Interval>& covered, double a0, double a1) {
  Pieces(a0, a1, [&](double lo, double hi) {
    auto it = std::lower_bound(covered.begin(), covered.end(), lo, [](const Interval& i, double v) { return i.a1 < v; });
    auto last = it;
    while (last != covered.end() && last->a0 <= hi) {
      lo = std::min(lo, last->a0);
      hi = std::max(hi, last->a1);
      ++last;
    }
    it = covered.erase(it, last);
    covered.insert(it, {lo, hi});
  });
}

bool Covered(const std::vector<Interval>& covered, double a0, double a1) {
  bool all = true;
  Pieces(a0, a1, [&](double lo, double hi) {
    auto it = std::lower_bound(covered.begin(), covered.end(), lo, [](const Interval& i, double v) { return i.a1 < v; });
    all = all && it != covered.end() && it->a0 <= lo && hi <= it->a1;
  });
  return all;
}

bool Casts(LightingCollider2D& id, const LightingSource2D& light, int layerID) {
  const ColliderType type = id.shape.colliderType;
  if (type != ColliderType::Collider && type != ColliderType::SpriteCustomPhysicsShape) return false;
  if (static_cast<int>(id.lightingCollisionLayer) != layerID) return false;
  const engine::Vector3 l = light.transform()->position();
  const float distance = engine::Vector2::Distance(id.Position2D(), {l.x, l.y});
  return distance <= id.shape.GetFrustumDistance(*id.transform()) + light.lightSize * 1.5f;
}

}  // namespace

void ShadowOcclusion::Begin(const LightingBuffer2D& buffer, int layerID) {
  State& s = Get();
  s.casters.clear();
  s.byFar.clear();
  s.covered.clear();
  s.hidden.clear();
  s.active = LightingBufferPlan::Current().cutOccluded;
  const LightingSource2D* light = buffer.lightSource.get();
  if (!s.active || !light) return;
  // Room for every collider, so a steady frame allocates nothing.
  const std::size_t n = LightingCollider2D::GetList().size();
  s.casters.reserve(n);
  s.byFar.reserve(n);
  s.hidden.reserve(n);
  s.covered.reserve(2 * n + 2);
  s.reaching.reserve(n);
  const engine::Camera* camera = buffer.bufferCamera.get();
  s.margin = camera && buffer.textureSize > 0 ? 0.5 * camera->orthographicSize / buffer.textureSize : 0;
  const engine::Vector3 l = light->transform()->position();
  const Vector2D centre(l.x, l.y);
  for (LightingCollider2D* id : LightingCollider2D::Near(*light)) {
    if (!Casts(*id, *light, layerID) || !id->OverlapsBuffer(buffer)) continue;
    // The edges too, though a hidden caster does not draw them: made with its first placement,
    // they are not made later in a frame where it comes out of hiding.
    id->WorldPairs();
    const Polygon2DPtrList* polygons = id->WorldPolygons();
    if (!polygons || polygons->empty() || polygons->front()->pointsList.empty()) continue;
    Caster caster{id, 0, 0, 0, 0, false};
    if (!Measure(*polygons, centre, caster)) continue;
    // The far ends of its fills lie lightSize × √2 beyond its points; their chord must stay
    // outside the buffer's square for the whole angle to be black.
    const double reach = light->lightSize * std::sqrt(2.0);
    const bool farEnough = (caster.rMin + reach) * std::cos((caster.a1 - caster.a0) / 2) >= reach;
    caster.occludes = polygons->size() == 1 && polygons->front()->pointsList.size() >= 3 &&
                      !id->shape.IsEdgeCollider() && farEnough;
    s.casters.push_back(caster);
  }
  std::sort(s.casters.begin(), s.casters.end(), [](const Caster& a, const Caster& b) { return a.rMin < b.rMin; });
  for (const Caster& c : s.casters)
    if (c.occludes) s.byFar.push_back(&c);
  std::sort(s.byFar.begin(), s.byFar.end(), [](const Caster* a, const Caster* b) { return a->rMax < b->rMax; });

  // A wedge turns its far point by the penumbra angle about its end point: seen from the light,
  // no point of it lies farther than that angle off the end's own angle.
  const double penumbra = light->occlusionSize * kPi / 180 + 1e-6;
  std::size_t next = 0;
  for (const Caster& c : s.casters) {
    while (next < s.byFar.size() && s.byFar[next]->rMax <= c.rMin) {
      Cover(s.covered, s.byFar[next]->a0, s.byFar[next]->a1);
      ++next;
    }
    if (!s.covered.empty() && Covered(s.covered, c.a0 - penumbra, c.a1 + penumbra)) s.hidden.push_back(c.collider);
  }
  std::sort(s.hidden.begin(), s.hidden.end());
}

void ShadowOcclusion::End() { Get().active = false; }

bool ShadowOcclusion::Open(double distance, double lo, double hi, OpenRanges& open) {
  State& s = Get();
  if (!s.active || s.margin <= 0 || !(hi - lo < kPi)) return false;
  // The umbrae reaching into the range, each turned to the range's side of the circle.
  s.reaching.clear();
  const double middle = (lo + hi) / 2;
  for (const Caster* c : s.byFar) {
    if (c->rMax > distance) break;
    const double narrow = s.margin / c->rMax;
    double a0 = c->a0 + narrow, a1 = c->a1 - narrow;
    const double shift = std::round(((a0 + a1) / 2 - middle) / (2 * kPi)) * 2 * kPi;
    a0 -= shift;
    a1 -= shift;
    if (a0 < a1 && a1 > lo && a0 < hi) s.reaching.push_back({a0, a1});
  }
  if (s.reaching.empty()) return false;
  std::sort(s.reaching.begin(), s.reaching.end(), [](const Interval& a, const Interval& b) { return a.a0 < b.a0; });
  open.count = 0;
  double at = lo;
  auto add = [&open](double from, double to) {
    if (open.count == OpenRanges::kMax) return false;
    open.lo[open.count] = from;
    open.hi[open.count++] = to;
    return true;
  };
  for (const Interval& umbra : s.reaching) {
    if (umbra.a0 > at && !add(at, umbra.a0)) return false;
    at = std::max(at, umbra.a1);
    if (at >= hi) return true;
  }
  return add(at, hi);
}

bool ShadowOcclusion::IsHidden(const LightingCollider2D& id) {
  const State& s = Get();
  return s.active && std::binary_search(s.hidden.begin(), s.hidden.end(), &id);
}
