#include "lighting/collider/mesh_vertices.h"

#include <string>

#include "engine/core/debug.h"
#include "engine/core/transform.h"
#include "engine/render/mesh.h"
#include "lighting/geometry/polygon_triangulator2d.h"

MeshObject::MeshObject(std::shared_ptr<engine::Mesh> meshOrigin) : mesh(std::move(meshOrigin)) {
  if (!mesh) return;
  vertices = mesh->vertices();
  uv = mesh->uv();
  // A missing texture coordinate reads (0, 0).
  uv.resize(vertices.size(), engine::Vector2{0, 0});
  // The vertices may have been cut after the triangles were set: a triangle naming a vertex
  // that is not there is left out, so every copied triangle can be read without a check.
  const std::vector<int>& source = mesh->triangles();
  const int count = static_cast<int>(vertices.size());
  triangles.reserve(source.size() - source.size() % 3);
  std::size_t skipped = 0;
  for (std::size_t k = 0; k + 2 < source.size(); k += 3) {
    const int i0 = source[k], i1 = source[k + 1], i2 = source[k + 2];
    if (i0 < 0 || i1 < 0 || i2 < 0 || i0 >= count || i1 >= count || i2 >= count) {
      ++skipped;
      continue;
    }
    triangles.insert(triangles.end(), {i0, i1, i2});
  }
  if (skipped > 0)
    engine::Debug::LogWarning("Diziva2D: mesh \"" + mesh->name + "\" has " + std::to_string(skipped) +
                              " triangles naming vertices it lacks; they are left out");
}

std::shared_ptr<MeshObject> MeshObject::Triangulate(const Polygon2D& polygon) {
  if (polygon.pointsList.size() < 3) return nullptr;
  // The triangulator reorders the points of its polygon: it works on a copy.
  Polygon2DPtr copy = polygon.ToOffset(Vector2D(0, 0));
  TriangleMesh2D arrays = PolygonTriangulator2D::TriangulateToArrays(*copy, {0, 0}, {0, 0}, Triangulation::Advanced);
  if (arrays.triangles.empty()) return nullptr;
  auto mesh = std::make_shared<MeshObject>();
  mesh->vertices = std::move(arrays.vertices);
  mesh->uv = std::move(arrays.uv);
  mesh->triangles = std::move(arrays.triangles);
  return mesh;
}

namespace {

// Calls write(k, a, b, c) with the world corners of every triangle k whose indices are valid.
template <class Write>
void ForEachWorldTriangle(const MeshObject& meshObject, const engine::Transform& transform, Write write) {
  const engine::Matrix4x4 matrix = transform.localToWorldMatrix();
  const auto& v = meshObject.vertices;
  const int count = static_cast<int>(v.size());
  auto world = [&](int index) {
    const engine::Vector3 p = matrix.MultiplyPoint3x4(v[index]);
    return Vector2D(p.x, p.y);
  };
  for (int k = 0; k < meshObject.TriangleCount(); ++k) {
    const int i0 = meshObject.triangles[3 * k], i1 = meshObject.triangles[3 * k + 1], i2 = meshObject.triangles[3 * k + 2];
    if (i0 < 0 || i1 < 0 || i2 < 0 || i0 >= count || i1 >= count || i2 >= count) continue;
    write(k, world(i0), world(i1), world(i2));
  }
}

}  // namespace

void Helper::MeshToVertices(MeshVertices& meshVertices, const MeshObject& meshObject, const engine::Transform& transform) {
  meshVertices.veclist.reserve(meshVertices.veclist.size() + meshObject.TriangleCount());
  ForEachWorldTriangle(meshObject, transform, [&](int, Vector2D a, Vector2D b, Vector2D c) {
    meshVertices.veclist.push_back({a, b, c});
  });
}

void Helper::MeshToVerticesCached(MeshVertices& meshVertices, const MeshObject& meshObject,
                                  const engine::Transform& transform) {
  // Triangles left out when the list was built shift the entries: write them in order.
  std::size_t next = 0;
  ForEachWorldTriangle(meshObject, transform, [&](int, Vector2D a, Vector2D b, Vector2D c) {
    if (next < meshVertices.veclist.size()) meshVertices.veclist[next++] = {a, b, c};
  });
}
