#pragma once
#include <memory>
#include <vector>

#include "engine/core/vector.h"
#include "lighting/geometry/vector2d.h"

namespace engine {
class Mesh;
class Transform;
}  // namespace engine
class Polygon2D;

// One mask triangle in world space.
struct MeshVertice {
  Vector2D a, b, c;
};

// Texture coordinates of one mask triangle.
struct MeshUV {
  engine::Vector2 a, b, c;
};

// Mask triangles in world space; entry k of uvList (when filled) belongs to entry k of veclist.
struct MeshVertices {
  std::vector<MeshVertice> veclist;
  std::vector<MeshUV> uvList;
};

// A mesh copied into plain arrays: vertices, one texture coordinate per vertex, index triples.
class MeshObject {
 public:
  std::shared_ptr<engine::Mesh> mesh;
  std::vector<engine::Vector3> vertices;
  std::vector<engine::Vector2> uv;
  std::vector<int> triangles;

  MeshObject() = default;
  explicit MeshObject(std::shared_ptr<engine::Mesh> meshOrigin);

  // The polygon (with its holes) triangulated, in its own coordinates; none when that fails.
  // The polygon itself is left as it is.
  static std::shared_ptr<MeshObject> Triangulate(const Polygon2D& polygon);

  int TriangleCount() const { return static_cast<int>(triangles.size() / 3); }
};

struct Helper {
  // Appends the world triangles of the mesh. A triangle with an index outside the vertices is
  // left out.
  static void MeshToVertices(MeshVertices& meshVertices, const MeshObject& meshObject,
                             const engine::Transform& transform);
  // Rewrites the existing triangles in place (the list holds one per triangle of the mesh).
  static void MeshToVerticesCached(MeshVertices& meshVertices, const MeshObject& meshObject,
                                   const engine::Transform& transform);
};
