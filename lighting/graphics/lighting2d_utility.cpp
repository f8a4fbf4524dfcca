/*
 * Draws textured quads through the immediate-mode GL calls. RotatedCorners computes the corner
 * positions and EmitQuad sends them with matching texture coordinates. DrawSavedQuad and
 * DrawImage2D set the material pass and open their own batch, while DrawImage2DBatched relies on a
 * quad batch and a pass the caller has set up.
 */
#include "lighting/graphics/lighting2d_utility.h"

#include <cmath>

#include "engine/core/mathf.h"
#include "engine/render/gl.h"
#include "engine/render/material.h"

using engine::GL;
using engine::Vector2;

namespace Lighting2DUtility {

namespace {

// Texture coordinates of the corners in RotatedCorners order.
constexpr Vector2 kCornerUV[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};

// Flipping mirrors the texture coordinates and leaves the corners in place.
void EmitQuad(const Vector2 (&corners)[4], float z, bool flipX, bool flipY) {
  for (int i = 0; i < 4; ++i) {
    const Vector2 uv = kCornerUV[i];
    GL::TexCoord2(flipX ? 1 - uv.x : uv.x, flipY ? 1 - uv.y : uv.y);
    GL::Vertex3(corners[i].x, corners[i].y, z);
  }
}

// A quad batch of its own with pass 0 of material, the drawing matrix saved around it.
void DrawSavedQuad(const engine::Material& material, const Vector2 (&corners)[4], float z,
                   const engine::Color& color = engine::Color{1, 1, 1, 1}) {
  // The pass is set before the matrix is pushed and the batch opened, so this early return leaves
  // nothing to undo.
  if (!material.SetPass(0)) return;  // no shader: nothing to draw with
  GL::PushMatrix();
  GL::Begin(GL::QUADS);
  GL::Color(color);
  EmitQuad(corners, z, false, false);
  GL::End();
  GL::PopMatrix();
}

}  // namespace

void Max2D::RotatedCorners(Vector2 pos, Vector2 size, float rot, Vector2 (&corners)[4]) {
  // Adding half a turn makes the first angle point to the bottom left. For size (1,1) and rot 0, a
  // is 45 degrees and r about 1.414, so the angles are 225, 135, 405 and 315 degrees, giving
  // (-1,-1), (-1,1), (1,1) and (1,-1). A negative size component swaps the corners along that
  // axis.
  const float R = rot * engine::Mathf::Deg2Rad + engine::Mathf::PI;
  const float a = std::atan2(size.y, size.x);
  const float r = std::sqrt(size.x * size.x + size.y * size.y);
  const float angles[4] = {R + a, R - a, R + a + engine::Mathf::PI, R + (engine::Mathf::PI - a)};
  for (int i = 0; i < 4; ++i) corners[i] = {pos.x + r * std::cos(angles[i]), pos.y + r * std::sin(angles[i])};
}

void Max2D::DrawImage(const engine::Material& material, const Vector2D& pos, const Vector2D& size, float z,
                      const engine::Color& color) {
  // The size is a half-size, so the quad spans twice that around pos.
  const Vector2 lo = (pos - size).ToVector2(), hi = (pos + size).ToVector2();
  const Vector2 corners[4] = {{lo.x, lo.y}, {lo.x, hi.y}, {hi.x, hi.y}, {hi.x, lo.y}};
  DrawSavedQuad(material, corners, z, color);
}

void Max2D::DrawImage(const engine::Material& material, Vector2 pos, Vector2 size, float rot, float z) {
  Vector2 corners[4];
  RotatedCorners(pos, size, rot, corners);
  DrawSavedQuad(material, corners, z);
}

void Max2D::DrawImage2D(const engine::Material& material, Vector2 pos, const Vector2D& size, float rot, float z,
                        bool flipX, bool flipY) {
  if (!material.SetPass(0)) return;
  GL::Begin(GL::QUADS);
  DrawImage2DBatched(pos, size, rot, z, flipX, flipY);
  GL::End();
}

void Max2D::DrawImage2DBatched(Vector2 pos, const Vector2D& size, float rot, float z, bool flipX, bool flipY) {
  Vector2 corners[4];
  RotatedCorners(pos, size.ToVector2(), rot, corners);
  EmitQuad(corners, z, flipX, flipY);
}

}  // namespace Lighting2DUtility
