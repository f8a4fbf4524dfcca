#include "lighting/collider/mesh_vertices.h"

#include "engine/core/transform.h"
#include "engine/render/mesh.h"
#include "lighting/geometry/polygon_triangulator2d.h"

MeshObject::MeshObject(std::shared_ptr<engine::Mesh> meshOrigin) : mesh(std::move(meshOrigin)) {
  if (!mesh) return;
  vertices = mesh->vertices();
  uv = mesh->uv();
  triangles = mesh->triangles();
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
