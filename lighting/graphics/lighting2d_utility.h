#pragma once
#include "engine/core/color.h"
#include "engine/core/vector.h"
#include "lighting/geometry/vector2d.h"

namespace engine {
class Material;
}

namespace Lighting2DUtility {

// Whole-image quads: texture coordinates 0 to 1 over a quad given by its centre and half-size.
class Max2D {
 public:
  // Axis-aligned quad in its own batch with pass 0 of material; the drawing matrix is kept.
  static void DrawImage(const engine::Material& material, const Vector2D& pos, const Vector2D& size, float z,
                        const engine::Color& color = engine::Color{1, 1, 1, 1});
  // The same quad rotated by rot degrees about pos.
  static void DrawImage(const engine::Material& material, engine::Vector2 pos, engine::Vector2 size, float rot,
                        float z);
  // The rotated quad in its own batch, optionally mirrored in its texture coordinates.
  static void DrawImage2D(const engine::Material& material, engine::Vector2 pos, const Vector2D& size, float rot,
                          float z, bool flipX, bool flipY);
  // The rotated quad emitted into the batch the caller has open.
  static void DrawImage2DBatched(engine::Vector2 pos, const Vector2D& size, float rot, float z, bool flipX,
                                 bool flipY);

  // Corners of a quad with half-size size turned rot degrees about pos, starting at the corner
  // that is bottom left when unturned and running bottom left, top left, top right, bottom right.
  static void RotatedCorners(engine::Vector2 pos, engine::Vector2 size, float rot, engine::Vector2 (&corners)[4]);
};

}  // namespace Lighting2DUtility
