/*
 * Holds a 4x4 float transform that starts as the identity, so a default-constructed matrix changes
 * nothing. Element access takes the row first although storage runs by column.
 */
#pragma once
#include "engine/core/quaternion.h"
#include "engine/core/vector.h"

namespace engine {

// 4x4 matrix in column-major order (m[column * 4 + row]), as OpenGL expects.
struct Matrix4x4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  // Row 0, column 3 is m[3 * 4 + 0] = m[12]; code that indexes m directly has to swap the order in
  // the same way.
  float& operator()(int row, int column) { return m[column * 4 + row]; }
  float operator()(int row, int column) const { return m[column * 4 + row]; }

  static Matrix4x4 identity() { return {}; }
  static Matrix4x4 Translate(Vector3 t);
  static Matrix4x4 Scale(Vector3 s);
  static Matrix4x4 Rotate(const Quaternion& q);
  static Matrix4x4 TRS(Vector3 t, const Quaternion& r, Vector3 s);
  static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);

  Matrix4x4 operator*(const Matrix4x4& o) const;
  Vector3 MultiplyPoint(Vector3 p) const;      // with perspective divide
  Vector3 MultiplyPoint3x4(Vector3 p) const;   // affine
  Vector3 MultiplyVector(Vector3 v) const;     // no translation
  Matrix4x4 inverse() const;
  // Compares the floats exactly, so two matrices that differ only by rounding are unequal.
  bool operator==(const Matrix4x4&) const = default;
};

}  // namespace engine
