/*
 * Turns triangles and quads into vertices for a batch that the caller has already opened. The
 * textured triangle forms read the shared c_x and c_y at each vertex, so these must be set before
 * the call.
 */
#include "lighting/graphics/max2d_matrix.h"

#include "engine/render/gl.h"
#include "lighting/graphics/max2d.h"

using engine::GL;

float Max2DMatrix::c_x = 0;
float Max2DMatrix::c_y = 0;

void Max2DMatrix::DrawTriangle(float x0, float y0, float x1, float y1, float x2, float y2, engine::Vector2 offset,
                               float z) {
  GL::Vertex3(x0 + offset.x, y0 + offset.y, z);
  GL::Vertex3(x1 + offset.x, y1 + offset.y, z);
  GL::Vertex3(x2 + offset.x, y2 + offset.y, z);
}

void Max2DMatrix::DrawTriangle(const Vector2D& vA, const Vector2D& vB, const Vector2D& vC, const Vector2D& offset,
                               float z) {
  const engine::Vector2 o = offset.ToVector2();
  for (const Vector2D* v : {&vA, &vB, &vC}) {
    const engine::Vector2 p = v->ToVector2();
    // The texture coordinate goes first, because immediate mode attaches the current value to a
    // vertex when that vertex is emitted.
    GL::TexCoord3(c_x, c_y, 0);
    GL::Vertex3(p.x + o.x, p.y + o.y, z);
  }
}

void Max2DMatrix::DrawTriangle(engine::Vector2 vA, engine::Vector2 vB, engine::Vector2 vC, engine::Vector2 offset,
                               float z, const Vector2D& scale) {
  for (engine::Vector2 v : {vA, vB, vC}) {
    GL::TexCoord3(c_x, c_y, 0);
    // The scale acts on the point only, not on the offset: v.x = 2, scale.x = 3 and offset.x = 10
    // give 16.
    GL::Vertex3(static_cast<float>(offset.x + v.x * scale.x), static_cast<float>(offset.y + v.y * scale.y), z);
  }
}

void Max2DMatrix::DrawQuad(const Vector2D& vA, const Vector2D& vB, const Vector2D& vC, const Vector2D& vD, float z) {
  for (const Vector2D* v : {&vA, &vB, &vC, &vD}) Max2D::Vertex3(*v, z);
}
