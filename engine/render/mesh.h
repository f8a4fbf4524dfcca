#pragma once
#include <vector>

#include "engine/core/bounds.h"
#include "engine/core/color.h"
#include "engine/core/object.h"
#include "engine/core/vector.h"

namespace engine {

// Triangles over vertices with texture coordinates and optional colours. Owned through
// std::shared_ptr. Changes are uploaded when the mesh is next drawn.
class Mesh : public Object {
 public:
  Mesh() = default;
  Mesh(const Mesh&) = delete;
  ~Mesh() override;

  const std::vector<Vector3>& vertices() const { return vertices_; }
  const std::vector<Vector2>& uv() const { return uv_; }
  const std::vector<Color>& colors() const { return colors_; }
  const std::vector<int>& triangles() const { return triangles_; }
  // Setting the vertices recalculates the bounds.
  void SetVertices(const std::vector<Vector3>& vertices);
  // One per vertex; missing ones read as (0, 0).
  void SetUVs(const std::vector<Vector2>& uv);
  // One per vertex; missing ones read as white.
  void SetColors(const std::vector<Color>& colors);
  // Three vertex indices per triangle. A list with an index outside the vertices is refused
  // with an error line (the mesh keeps its triangles).
  void SetTriangles(const std::vector<int>& triangles);
  void Clear();

  Bounds bounds() const { return bounds_; }
  void RecalculateBounds();

  // Uploads what changed and issues one draw call with the pass already applied.
  // Engine-internal; draw meshes with renderers or Graphics::DrawMesh / DrawMeshNow.
  void DrawNow();

 protected:
  void OnDestroyRequested(bool immediate) override;

 private:
  void ReleaseGpu();
  void Upload();
  std::vector<Vector3> vertices_;
  std::vector<Vector2> uv_;
  std::vector<Color> colors_;
  std::vector<int> triangles_;
  Bounds bounds_;
  bool dirty_ = true;
  bool destroyed_ = false;
  unsigned vao_ = 0, vbo_ = 0, ebo_ = 0;
  unsigned generation_ = 0;
  int uploadedIndexCount_ = 0;
};

}  // namespace engine
