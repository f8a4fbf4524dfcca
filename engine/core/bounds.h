/*
 * Gives an axis-aligned box with growth, overlap and transform operations. The box is stored as
 * centre and half-size, and its corners are worked out when needed. That form suits transforms,
 * where the centre moves as a point and the half-size is handled apart.
 */
#pragma once
#include <algorithm>
#include <cmath>

#include "engine/core/matrix4x4.h"
#include "engine/core/vector.h"

namespace engine {

// An axis-aligned box given by its centre and half-size.
struct Bounds {
  Vector3 center;
  Vector3 extents;

  constexpr Bounds() = default;
  constexpr Bounds(Vector3 c, Vector3 size) : center(c), extents(size * 0.5f) {}

  constexpr Vector3 size() const { return extents * 2.0f; }
  constexpr Vector3 min() const { return center - extents; }
  constexpr Vector3 max() const { return center + extents; }
  // Expects lo no greater than hi on each axis, since a swap would give negative extents. Corners
  // at 1 and 5 give centre 3 and extent 2.
  void SetMinMax(Vector3 lo, Vector3 hi) {
    center = (lo + hi) * 0.5f;
    extents = (hi - lo) * 0.5f;
  }
  // Grows the box so that it holds p.
  void Encapsulate(Vector3 p) {
    // Both corners are taken before SetMinMax overwrites the fields they come from.
    Vector3 lo = min(), hi = max();
    SetMinMax({std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)},
              {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)});
  }
  constexpr bool Contains(Vector3 p) const {
    Vector3 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
  }
  constexpr bool Intersects(const Bounds& o) const {
    Vector3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
    // Boxes overlap only if they do so on all three axes. Touching counts: 0 to 1 meets 1 to 2.
    return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
  }
  constexpr bool operator==(const Bounds&) const = default;
};

// The axis-aligned box holding `b` after the affine transform `m`.
inline Bounds TransformBounds(const Matrix4x4& m, const Bounds& b) {
  Bounds out;
  out.center = m.MultiplyPoint3x4(b.center);
  auto reach = [&](int row) {
    // Absolute values add up the farthest each axis can reach, whatever its sign. A square of
    // half-size 1 turned by 45 degrees reaches 0.707 + 0.707, about 1.414. Translation is left
    // out, as the centre already carries it.
    return std::fabs(m(row, 0)) * b.extents.x + std::fabs(m(row, 1)) * b.extents.y + std::fabs(m(row, 2)) * b.extents.z;
  };
  out.extents = {reach(0), reach(1), reach(2)};
  return out;
}

}  // namespace engine
