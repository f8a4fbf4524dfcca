#include "lighting/shadow/lighting_buffer_shadow.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/color.h"
#include "engine/render/gl.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "lighting/buffer/lighting_buffer_2d.h"
#include "lighting/buffer/lighting_buffer_plan.h"
#include "lighting/collider/shadow_occlusion.h"
#include "lighting/debug/lighting_debug.h"
#include "lighting/graphics/max2d_matrix.h"
#include "lighting/pipeline/buffer_shadow_renderer.h"
#include "lighting/settings/lighting2d.h"
#include "lighting/source/lighting_source_2d.h"

using engine::GL;

Vector2D LightingBufferShadow::vA, LightingBufferShadow::pA, LightingBufferShadow::vB, LightingBufferShadow::pB;
Vector2D LightingBufferShadow::vC, LightingBufferShadow::vD, LightingBufferShadow::mA;
Vector2D LightingBufferShadow::inverseOffset;
bool LightingBufferShadow::penumbra = false;
bool LightingBufferShadow::drawAbove = false;
double LightingBufferShadow::visibleHalfSize = 0;
int LightingBufferShadow::visiblePixels = 0;
float LightingBufferShadow::uvRectX = 0, LightingBufferShadow::uvRectY = 0;
float LightingBufferShadow::uvRectWidth = 0, LightingBufferShadow::uvRectHeight = 0;

namespace {

using Shadow = LightingBufferShadow;

// How far and how wide one pass projects: every far point lies `distance` beyond its own end
// point, straight away from the light; the outer wedge points are turned by the penumbra angle.
struct Projection {
  double distance = 0;
  double cosOcclusion = 1, sinOcclusion = 0;

  Projection(double d, float occlusionSize) : distance(d) {
    const float occlusion = occlusionSize * 0.017453292f;  // degrees to radians, single precision
    cosOcclusion = std::cos(static_cast<double>(occlusion));
    sinOcclusion = std::sin(static_cast<double>(occlusion));
  }
};

inline void Place(Vector2D& out, const Vector2D& v, const Vector2D& offset, engine::Vector2 scale) {
  out.x = offset.x + v.x * scale.x;
  out.y = offset.y + v.y * scale.y;
}

// The direction of a light-space point seen from the light, as a unit vector (the cosine and
// sine of its angle, without the trigonometry). The light's centre itself has angle
// atan2(0, 0) = 0: +x.
struct Direction {
  double x = 1, y = 0;
  Direction() = default;
  explicit Direction(const Vector2D& p) {
    const double r = std::sqrt(p.x * p.x + p.y * p.y);
    if (r > 0) {
      const double inverse = 1 / r;
      x = p.x * inverse;
      y = p.y * inverse;
    }
  }
};

inline void Pushed(Vector2D& out, const Vector2D& from, double dx, double dy, double distance) {
  out.x = from.x + dx * distance;
  out.y = from.y + dy * distance;
}

// One end of an edge in light space, with its direction from the light.
struct End {
  const Vector2D* source = nullptr;
  Vector2D at;
  Direction direction;
  void Set(const Vector2D& v, const Vector2D& offset, engine::Vector2 scale) {
    source = &v;
    Place(at, v, offset, scale);
    direction = Direction(at);
  }
};

// The edges of one list in order. Consecutive edges of an outline share their points, so the
// end of one edge is carried over as the start of the next instead of being placed again.
class EdgeWalk {
 public:
  EdgeWalk(const Vector2D& offset, engine::Vector2 scale) : offset_(offset), scale_(scale) {}

  // The points of the edge: vC, vD (its ends), vA, vB (their far points); with outer the
  // wedge points pA (A's direction turned towards smaller angles) and pB (B's towards larger
  // ones); with middle the far point mA of the edge's midpoint.
  void Points(const Pair2D& edge, const Projection& projection, bool outer, bool middle) {
    if (edge.A.get() == b_.source) {
      a_ = b_;
    } else {
      a_.Set(*edge.A, offset_, scale_);
    }
    b_.Set(*edge.B, offset_, scale_);
    const double d = projection.distance;
    const Direction& a = a_.direction;
    const Direction& b = b_.direction;
    Shadow::vC = a_.at;
    Shadow::vD = b_.at;
    Pushed(Shadow::vA, a_.at, a.x, a.y, d);
    Pushed(Shadow::vB, b_.at, b.x, b.y, d);
    if (outer) {
      const double c = projection.cosOcclusion, s = projection.sinOcclusion;
      Pushed(Shadow::pA, a_.at, a.x * c + a.y * s, a.y * c - a.x * s, d);
      Pushed(Shadow::pB, b_.at, b.x * c - b.y * s, b.y * c + b.x * s, d);
    }
    if (middle) {
      const Vector2D m((a_.at.x + b_.at.x) * 0.5, (a_.at.y + b_.at.y) * 0.5);
      const Direction md(m);
      Pushed(Shadow::mA, m, md.x, md.y, d);
    }
  }

 private:
  const Vector2D& offset_;
  engine::Vector2 scale_;
  End a_, b_;
};

inline double Cross(const Vector2D& a, const Vector2D& b) { return a.x * b.y - a.y * b.x; }
inline double Length(const Vector2D& a) { return std::sqrt(a.x * a.x + a.y * a.y); }
inline Vector2D Minus(const Vector2D& a, const Vector2D& b) { return {a.x - b.x, a.y - b.y}; }

// Squared distance from the light (the origin) to the segment pq.
double SegmentDistanceSquared(const Vector2D& p, const Vector2D& q) {
  const Vector2D e = Minus(q, p);
  const double length2 = e.x * e.x + e.y * e.y;
  const double t = length2 > 0 ? std::clamp(-(p.x * e.x + p.y * e.y) / length2, 0.0, 1.0) : 0.0;
  const double x = p.x + e.x * t, y = p.y + e.y * t;
  return x * x + y * y;
}

// What of one outline's shadow cannot show (LightingBufferPlan::skipHidden).
//
// For a convex outline P and the light L outside it, the union C of P and everything behind it
// seen from L is convex. The fills of the edges facing L cover C up to their far ends; when
// those lie beyond the buffer's corners, every pixel of C in the buffer ends black (the fills
// are opaque black, and either follow the wedges of their polygon or, held, go first and keep
// the black-only wedges off their pixels). So the fills of the other
// edges, and each wedge whose three corners lie in C, change no pixel: a wedge's corners are an
// end point (in P), its far point (straight behind it) and its outer point, the one to test.
// The tests keep a margin (kMargin in angle) far above the rasteriser's snapping, and edges
// facing the light must be at least kMinimumPixels long for the margin to hold there.
class HiddenParts {
 public:
  // True when the outline qualifies; then FillHidden and WedgeHidden answer for it.
  bool Analyse(const Pair2DList& edges, const Vector2D& offset, engine::Vector2 scale, const Projection& projection,
               bool highQuality) {
    active_ = false;
    const size_t n = edges.size();
    if (!LightingBufferPlan::Current().skipHidden || n < 3 || Shadow::visibleHalfSize <= 0 || Shadow::visiblePixels <= 0)
      return false;
    for (size_t i = 0; i < n; ++i)
      if (edges[i].B.get() != edges[(i + 1) % n].A.get()) return false;  // one closed outline
    points_.resize(n);
    front_.resize(n);
    double area = 0;
    for (size_t i = 0; i < n; ++i) Place(points_[i], *edges[i].A, offset, scale);
    for (size_t i = 0; i < n; ++i) area += Cross(points_[i], points_[(i + 1) % n]);
    if (area == 0) return false;
    orientation_ = area > 0 ? 1 : -1;
    if (!Convex()) return false;
    const double pixel = 2 * Shadow::visibleHalfSize / Shadow::visiblePixels;
    const double corner = Shadow::visibleHalfSize * std::sqrt(2.0) * (1 + kMargin);
    bool anyFront = false;
    for (size_t i = 0; i < n; ++i) {
      const Vector2D& a = points_[i];
      const Vector2D& b = points_[(i + 1) % n];
      front_[i] = orientation_ * Cross(a, b) < 0;
      if (!front_[i]) continue;
      anyFront = true;
      if (Length(Minus(b, a)) < kMinimumPixels * pixel) return false;
      if (!FarEndsOutside(a, b, projection.distance, highQuality, corner * corner)) return false;
    }
    active_ = anyFront;  // no edge facing the light: the light is not outside the outline
    return active_;
  }

  bool FillHidden(size_t edge) const { return active_ && !front_[edge]; }

  // Whether the wedge with this outer point lies in C (with the margin).
  bool WedgeHidden(const Vector2D& outer) const {
    if (!active_) return false;
    const size_t n = points_.size();
    const double lengthP = Length(outer);
    for (size_t i = 0; i < n; ++i) {
      if (!front_[i]) continue;
      const Vector2D& a = points_[i];
      const Vector2D& b = points_[(i + 1) % n];
      // Inside the edge's angle seen from the light (front edges turn against the outline)...
      if (-orientation_ * Cross(a, outer) < kMargin * Length(a) * lengthP) continue;
      if (-orientation_ * Cross(outer, b) < kMargin * lengthP * Length(b)) continue;
      // ... and behind the edge.
      const Vector2D e = Minus(b, a), q = Minus(outer, a);
      if (orientation_ * Cross(e, q) < kMargin * Length(e) * Length(q)) continue;
      return true;
    }
    return false;
  }

 private:
  static constexpr double kMargin = 1e-3;
  static constexpr double kMinimumPixels = 8;

  // Every turn the same way, and the edge directions go round once (x changes sign twice).
  bool Convex() const {
    const size_t n = points_.size();
    int signChanges = 0;
    double lastX = 0;
    for (size_t k = 0; k < n + 1; ++k) {  // one past the end to compare the last with the first
      const size_t i = k % n;
      const Vector2D e = Minus(points_[(i + 1) % n], points_[i]);
      const Vector2D f = Minus(points_[(i + 2) % n], points_[(i + 1) % n]);
      if (orientation_ * Cross(e, f) < 0) return false;
      if (e.x != 0) {
        if (lastX != 0 && (e.x > 0) != (lastX > 0) && k > 0) ++signChanges;
        lastX = e.x;
      }
    }
    return signChanges <= 2;
  }

  // The fill's far side (one segment, or two through the pushed midpoint) stays outside the
  // circle through the buffer's corners.
  static bool FarEndsOutside(const Vector2D& a, const Vector2D& b, double d, bool highQuality, double corner2) {
    Vector2D farA, farB;
    const Direction da(a), db(b);
    Pushed(farA, a, da.x, da.y, d);
    Pushed(farB, b, db.x, db.y, d);
    if (!highQuality) return SegmentDistanceSquared(farA, farB) >= corner2;
    const Vector2D m((a.x + b.x) * 0.5, (a.y + b.y) * 0.5);
    const Direction dm(m);
    Vector2D farM;
    Pushed(farM, m, dm.x, dm.y, d);
    return SegmentDistanceSquared(farA, farM) >= corner2 && SegmentDistanceSquared(farM, farB) >= corner2;
  }

  std::vector<Vector2D> points_;  // the outline's corners in light space: points_[i] is edge i's A
  std::vector<char> front_;       // edge i faces the light
  double orientation_ = 1;        // +1 anticlockwise, -1 clockwise
  bool active_ = false;
};

HiddenParts& Hidden() {
  static HiddenParts hidden;
  return hidden;
}

// Calls cast(pairList) for every polygon that casts: up to the shorter of the two lists (a
// polygon without an edge list, or an edge list without a polygon, casts nothing), leaving
// out a polygon that holds the light while drawAbove is set.
template <class Cast>
void ForEachCaster(const Polygon2DPtrList& polygons, const std::vector<Pair2DList>& polygonPairs, Cast&& cast) {
  const size_t count = std::min(polygons.size(), polygonPairs.size());
  for (size_t i = 0; i < count; ++i) {
    const Polygon2D* polygon = polygons[i].get();
    if (!polygon) continue;
    if (Shadow::drawAbove && polygon->PointInPoly(Shadow::inverseOffset)) continue;
    ++LightingDebug::shadowGenerations;
    cast(polygonPairs[i]);
  }
}

void BeginPass(const Vector2D& offset) {
  const engine::Rect& uv = Shadow::Penumbra.uvRect;
  Shadow::uvRectX = uv.x;
  Shadow::uvRectY = uv.y;
  Shadow::uvRectWidth = uv.width;
  Shadow::uvRectHeight = uv.height;
  Shadow::inverseOffset.Set(-offset.x, -offset.y);
}

// Shadows held back for ReleaseShadows, in emission order (reused storage).
struct HeldShadows {
  struct WedgeVertex {
    engine::Vector3 at;
    float u, v;
  };
  bool holding = false;
  std::vector<engine::Vector3> fills;
  std::vector<WedgeVertex> wedges;
};
HeldShadows& Held() {
  static HeldShadows held;
  return held;
}

// Opaque black, drawn as the vertex colour: no texture to sample, no target to read.
engine::Material& OpaqueBlack() {
  static engine::Material material(engine::Shader::Find("Hidden/VertexColor"));
  return material;
}

// Immediate emitters: the texture coordinate, then the point narrowed to single precision.

inline void Emit(const Vector2D& p, float z) { GL::Vertex3(static_cast<float>(p.x), static_cast<float>(p.y), z); }

inline void EmitFillPoint(const Vector2D& p, float z, HeldShadows& held) {
  if (held.holding)
    held.fills.push_back({static_cast<float>(p.x), static_cast<float>(p.y), z});
  else
    Emit(p, z);
}

inline void Emit(float u, float v, const Vector2D& p, float z) {
  GL::TexCoord2(u, v);
  Emit(p, z);
}

// A corner of a shadow triangle while it is cut.
struct Corner {
  Vector2D at;
  float u = 0, v = 0;
};

// The half-planes n.p <= c a shadow triangle is cut to in light space: the four sides of the
// octagon outside which the light sprite is black (LightingBufferPlan::darkBeyond), then the
// two sides of an angle range the triangle still shows at (ShadowOcclusion::Open).
struct Cut {
  struct Plane {
    double nx, ny, c;
  };
  Plane planes[6];
  int count = 0;

  // The dark octagon's sides, in a light-buffer redraw whose plan cuts to it.
  static Cut Dark() {
    Cut cut;
    const double darkBeyond = LightingBufferPlan::Current().darkBeyond;
    if (darkBeyond <= 0) return cut;
    const double limit = darkBeyond * std::sqrt(2.0);
    for (const auto& [sx, sy] : {std::pair{1.0, 1.0}, {1.0, -1.0}, {-1.0, 1.0}, {-1.0, -1.0}})
      cut.planes[cut.count++] = {sx, sy, limit};
    return cut;
  }

  // This cut narrowed to the angles [lo, hi] seen from the light (hi - lo < pi).
  Cut Within(double lo, double hi) const {
    Cut cut = *this;
    cut.planes[cut.count++] = {std::sin(lo), -std::cos(lo), 0};
    cut.planes[cut.count++] = {-std::sin(hi), std::cos(hi), 0};
    return cut;
  }

  bool Outside(const Corner& corner, const Plane& plane) const {
    return plane.nx * corner.at.x + plane.ny * corner.at.y > plane.c;
  }
};

// Calls emit(corner) for the vertices of the triangle, or for the triangles of a fan covering
// the part of it the cut keeps (none when it keeps nothing). A triangle the cut keeps whole is
// emitted as it is.
template <class EmitCorner>
void EmitCut(const Corner (&triangle)[3], const Cut& cut, EmitCorner&& emit) {
  bool whole = true;
  for (int k = 0; k < cut.count && whole; ++k)
    for (const Corner& c : triangle) whole = whole && !cut.Outside(c, cut.planes[k]);
  if (whole) {
    for (const Corner& c : triangle) emit(c);
    return;
  }
  // Sutherland-Hodgman: each half-plane adds at most one corner.
  Corner polygon[9], next[9];
  int n = 3;
  std::copy(std::begin(triangle), std::end(triangle), polygon);
  for (int k = 0; k < cut.count; ++k) {
    const Cut::Plane& plane = cut.planes[k];
    int m = 0;
    for (int i = 0; i < n; ++i) {
      const Corner& p = polygon[i];
      const Corner& q = polygon[(i + 1) % n];
      const double dp = plane.nx * p.at.x + plane.ny * p.at.y - plane.c;
      const double dq = plane.nx * q.at.x + plane.ny * q.at.y - plane.c;
      if (dp <= 0) next[m++] = p;
      if ((dp <= 0) != (dq <= 0)) {
        const double t = dp / (dp - dq);
        Corner& c = next[m++];
        c.at.Set(p.at.x + (q.at.x - p.at.x) * t, p.at.y + (q.at.y - p.at.y) * t);
        c.u = static_cast<float>(p.u + (q.u - p.u) * t);
        c.v = static_cast<float>(p.v + (q.v - p.v) * t);
      }
    }
    n = m;
    if (n < 3) return;
    std::copy(next, next + n, polygon);
  }
  for (int i = 1; i + 1 < n; ++i) {
    emit(polygon[0]);
    emit(polygon[i]);
    emit(polygon[i + 1]);
  }
}

// The angles [lo, hi] of the points a and b seen from the light, the shorter way round.
void AngleRange(const Vector2D& a, const Vector2D& b, double& lo, double& hi) {
  const double angleA = std::atan2(a.y, a.x);
  const double angleB = angleA + std::remainder(std::atan2(b.y, b.x) - angleA, 2 * std::numbers::pi);
  lo = std::min(angleA, angleB);
  hi = std::max(angleA, angleB);
}

// Emits the triangles through EmitCut, each cut to the angles it still shows at when nearer
// casters' umbrae hide part of it (`occluded`: the pass holds its fills and wedges, whose
// penumbra only darkens, so a pixel in such an umbra ends black whatever is drawn there). The
// triangles lie within the angles [lo, hi] and no nearer than `distance`.
template <int N, class EmitCorner>
void EmitShown(const Corner (&triangles)[N][3], int count, bool occluded, double distance, double lo, double hi,
               const Cut& dark, EmitCorner&& emit) {
  ShadowOcclusion::OpenRanges open;
  if (occluded && ShadowOcclusion::Open(distance, lo, hi, open)) {
    for (int r = 0; r < open.count; ++r) {
      const Cut cut = dark.Within(open.lo[r], open.hi[r]);
      for (int k = 0; k < count; ++k) EmitCut(triangles[k], cut, emit);
    }
    return;
  }
  for (int k = 0; k < count; ++k) EmitCut(triangles[k], dark, emit);
}

// One wedge: the end point, the outer point, the far point (straight behind the end point, so
// the end and the outer point bound its angles, and the end point is its nearest).
void EmitWedge(const Vector2D& end, const Vector2D& outer, const Vector2D& far, float z, bool occluded,
               const Cut& dark) {
  const float x = Shadow::uvRectX, y = Shadow::uvRectY, right = Shadow::uvRectWidth, top = Shadow::uvRectHeight;
  const Corner triangle[1][3] = {{{end, x, y}, {outer, right, y}, {far, x, top}}};
  double lo = 0, hi = 0;
  if (occluded) AngleRange(end, outer, lo, hi);
  HeldShadows& held = Held();
  EmitShown(triangle, 1, occluded, Length(end), lo, hi, dark, [z, &held](const Corner& c) {
    if (held.holding)
      held.wedges.push_back({{static_cast<float>(c.at.x), static_cast<float>(c.at.y), z}, c.u, c.v});
    else
      Emit(c.u, c.v, c.at, z);
  });
}

void EmitWedges(const HiddenParts& hidden, float z, bool occluded, const Cut& dark) {
  if (!hidden.WedgeHidden(Shadow::pA)) EmitWedge(Shadow::vC, Shadow::pA, Shadow::vA, z, occluded, dark);
  if (!hidden.WedgeHidden(Shadow::pB)) EmitWedge(Shadow::vD, Shadow::pB, Shadow::vB, z, occluded, dark);
}

// Every fill vertex has the fill texel, set once before the fills of a polygon. A fill lies
// behind its edge, within the edge's angles.
void EmitFill(bool highQuality, float z, HeldShadows& held, bool occluded, const Cut& dark) {
  using S = Shadow;
  static const Vector2D* const high[9] = {&S::vC, &S::vD, &S::mA, &S::vC, &S::mA, &S::vA, &S::mA, &S::vB, &S::vD};
  static const Vector2D* const standard[6] = {&S::vA, &S::vB, &S::vC, &S::vB, &S::vD, &S::vC};
  const Vector2D* const* points = highQuality ? high : standard;
  const int count = highQuality ? 3 : 2;
  Corner triangles[3][3];
  for (int k = 0; k < count; ++k)
    for (int i = 0; i < 3; ++i) triangles[k][i] = {*points[3 * k + i]};
  double lo = 0, hi = 0;
  if (occluded) AngleRange(S::vC, S::vD, lo, hi);
  const double distance = occluded ? std::sqrt(SegmentDistanceSquared(S::vC, S::vD)) : 0;
  EmitShown(triangles, count, occluded, distance, lo, hi, dark,
            [z, &held](const Corner& c) { EmitFillPoint(c.at, z, held); });
}

// Mesh emitters: six unshared vertices, their texture coordinates and indices.

void Append(BufferShadowRenderer& renderer, const Vector2D* const (&points)[6], const engine::Vector2 (&uv)[6]) {
  for (int k = 0; k < 6; ++k) {
    renderer.verticesList.push_back({static_cast<float>(points[k]->x), static_cast<float>(points[k]->y), 0});
    renderer.uvList.push_back(uv[k]);
    renderer.trianglesList.push_back(renderer.triangleCount + k);
  }
  renderer.triangleCount += 6;
}

void AppendWedges(BufferShadowRenderer& renderer) {
  using S = Shadow;
  const float x = S::uvRectX, y = S::uvRectY, right = S::uvRectWidth, top = S::uvRectHeight;
  Append(renderer, {&S::vC, &S::vA, &S::pA, &S::vD, &S::vB, &S::pB},
         {{x, y}, {right, y}, {x, top}, {x, y}, {right, y}, {x, top}});
}

void AppendFill(BufferShadowRenderer& renderer) {
  using S = Shadow;
  const engine::Vector2 c{Max2DMatrix::c_x, Max2DMatrix::c_y};
  Append(renderer, {&S::vA, &S::vB, &S::vC, &S::vB, &S::vD, &S::vC}, {c, c, c, c, c, c});
}

}  // namespace

void LightingBufferShadow::Draw(const LightingBuffer2D& buffer, const Polygon2DPtrList& polygons,
                                const std::vector<Pair2DList>& polygonPairs, float lightSizeSquared, float z,
                                const Vector2D& offset, engine::Vector2 scale) {
  BeginPass(offset);
  if (polygons.empty()) return;
  const Projection projection(lightSizeSquared, buffer.lightSource->occlusionSize);
  const bool highQuality = FillWhite.highQuality;
  HiddenParts& hidden = Hidden();
  HeldShadows& held = Held();
  const Cut dark = Cut::Dark();
  // Nearer casters' umbrae hide what lies behind them once the shadows are held.
  const bool occluded = held.holding;
  ForEachCaster(polygons, polygonPairs, [&](const Pair2DList& pairList) {
    hidden.Analyse(pairList, offset, scale, projection, highQuality);
    if (penumbra) {
      GL::Color(engine::Color{1, 1, 1, 1});
      EdgeWalk wedges(offset, scale);
      for (const Pair2D& edge : pairList) {
        wedges.Points(edge, projection, true, false);
        EmitWedges(hidden, z, occluded, dark);
      }
    }
    GL::Color(engine::Color{0, 0, 0, 1});
    GL::TexCoord2(Max2DMatrix::c_x, Max2DMatrix::c_y);
    EdgeWalk fills(offset, scale);
    for (size_t i = 0; i < pairList.size(); ++i) {
      if (hidden.FillHidden(i)) continue;
      fills.Points(pairList[i], projection, false, highQuality);
      EmitFill(highQuality, z, held, occluded, dark);
    }
  });
}

void LightingBufferShadow::HoldShadows() { Held().holding = LightingBufferPlan::Current().holdShadows; }

bool LightingBufferShadow::ShadowsHeld() { return !Held().fills.empty() || !Held().wedges.empty(); }

void LightingBufferShadow::StopHolding() { Held().holding = false; }

void LightingBufferShadow::ReleaseFills() {
  HeldShadows& held = Held();
  held.holding = false;
  const bool mark = LightingBufferPlan::Current().markFills;
  if (!held.fills.empty() && OpaqueBlack().SetPass(0)) {
    GL::SetPixelMarks(mark ? engine::PixelMarks::Mark : engine::PixelMarks::Off);
    GL::Begin(GL::TRIANGLES);
    GL::Color(engine::Color::black());
    for (const engine::Vector3& v : held.fills) GL::Vertex3(v.x, v.y, v.z);
    GL::End();
  }
  GL::SetPixelMarks(mark ? engine::PixelMarks::SkipMarked : engine::PixelMarks::Off);
  held.fills.clear();
}

void LightingBufferShadow::ReleaseWedges(const engine::Material& wedgeMaterial) {
  HeldShadows& held = Held();
  held.holding = false;
  if (!held.wedges.empty() && wedgeMaterial.SetPass(0)) {
    GL::Begin(GL::TRIANGLES);
    GL::Color(engine::Color{1, 1, 1, 1});
    for (const HeldShadows::WedgeVertex& w : held.wedges) {
      GL::TexCoord2(w.u, w.v);
      GL::Vertex3(w.at.x, w.at.y, w.at.z);
    }
    GL::End();
  }
  GL::SetPixelMarks(engine::PixelMarks::Off);
  held.wedges.clear();
}

void LightingBufferShadow::LWRP::Draw(const LightingBuffer2D& buffer, const Polygon2DPtrList& polygons,
                                      const std::vector<Pair2DList>& polygonPairs, float /*z*/, const Vector2D& offset,
                                      engine::Vector2 scale, BufferShadowRenderer& shadowRenderer) {
  BeginPass(offset);
  penumbra = true;
  FillBlack.Calculate();
  const float lightSize = buffer.lightSource->lightSize;
  const float distance = std::sqrt(lightSize * lightSize + lightSize * lightSize);
  if (polygons.empty()) return;
  const Projection projection(distance, buffer.lightSource->occlusionSize);
  ForEachCaster(polygons, polygonPairs, [&](const Pair2DList& pairList) {
    EdgeWalk wedges(offset, scale);
    for (const Pair2D& edge : pairList) {
      wedges.Points(edge, projection, true, false);
      AppendWedges(shadowRenderer);
    }
    EdgeWalk fills(offset, scale);
    for (const Pair2D& edge : pairList) {
      fills.Points(edge, projection, false, false);
      AppendFill(shadowRenderer);
    }
  });
}
