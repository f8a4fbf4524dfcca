#pragma once
#include "engine/core/vector.h"
#include "lighting/geometry/vector2d.h"

// Triangle and quad emitters for an open immediate-mode batch.
class Max2DMatrix {
 public:
  // Texture coordinate given to every vertex of the textured triangle emitters (the fill texel).
  static float c_x;
  static float c_y;

  static constexpr float pi = 3.1415927f;
  static constexpr float pi2 = 1.5707964f;
  static constexpr float uv0 = 0.03125f;
  static constexpr float uv1 = 0.96875f;

  // Three vertices (xi + offset.x, yi + offset.y, z), no texture coordinates.
  static void DrawTriangle(float x0, float y0, float x1, float y1, float x2, float y2, engine::Vector2 offset,
                           float z);
  // Each vertex with the fill texel; point and offset are narrowed before they are added.
  static void DrawTriangle(const Vector2D& vA, const Vector2D& vB, const Vector2D& vC, const Vector2D& offset,
                           float z);
  // Each vertex with the fill texel, at offset + v * scale.
  static void DrawTriangle(engine::Vector2 vA, engine::Vector2 vB, engine::Vector2 vC, engine::Vector2 offset,
                           float z, const Vector2D& scale);
  // Four corners in order, with no texture coordinate or colour of their own.
  static void DrawQuad(const Vector2D& vA, const Vector2D& vB, const Vector2D& vC, const Vector2D& vD, float z);
};
