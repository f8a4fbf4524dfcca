/*
 * Passes a mesh's indexed triangles one at a time to Max2DMatrix, giving it each corner's x and y
 * and handing offset, z and scale on unchanged.
 */
#include "lighting/tilemap/tile_mesh.h"

#include "lighting/collider/mesh_vertices.h"
#include "lighting/graphics/max2d_matrix.h"

void TileMesh::Draw(const MeshObject& mesh, engine::Vector2 offset, float z, const Vector2D& scale) {
  const std::size_t vertices = mesh.vertices.size();
  // An incomplete last triple is dropped: with 7 indices t takes 0 and 3, then stops.
  for (std::size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
    const int a = mesh.triangles[t], b = mesh.triangles[t + 1], c = mesh.triangles[t + 2];
    if (a < 0 || b < 0 || c < 0 || static_cast<std::size_t>(a) >= vertices || static_cast<std::size_t>(b) >= vertices ||
        static_cast<std::size_t>(c) >= vertices)
      continue;
    const engine::Vector3 &va = mesh.vertices[a], &vb = mesh.vertices[b], &vc = mesh.vertices[c];
    Max2DMatrix::DrawTriangle({va.x, va.y}, {vb.x, vb.y}, {vc.x, vc.y}, offset, z, scale);
  }
}
