#pragma once
#include "engine/core/vector.h"

namespace engine {

// Unit quaternion for rotations; Euler angles are in degrees, applied z, then x, then y.
struct Quaternion {
  float x = 0, y = 0, z = 0, w = 1;

  static constexpr Quaternion identity() { return {0, 0, 0, 1}; }
  static Quaternion Euler(float xDeg, float yDeg, float zDeg);
  static Quaternion Euler(Vector3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
  static Quaternion AngleAxis(float degrees, Vector3 axis);
  Quaternion operator*(const Quaternion& o) const;
  Vector3 operator*(Vector3 v) const;
  Quaternion Inverse() const { return {-x, -y, -z, w}; }
  // Angles in degrees, each in [0, 360).
  Vector3 eulerAngles() const;
  bool operator==(const Quaternion&) const = default;
};

}  // namespace engine
