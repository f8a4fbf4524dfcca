#pragma once
#include "engine/core/vector.h"
#include "lighting/geometry/vector2d.h"

class MeshObject;

// A tile's mask mesh emitted into the open triangle batch.
class TileMesh {
 public:
  // Every triangle at offset + vertex × scale (x, y), each vertex with the fill texel; a
  // triangle with an index past the vertices is left out.
  static void Draw(const MeshObject& mesh, engine::Vector2 offset, float z, const Vector2D& scale);
};
