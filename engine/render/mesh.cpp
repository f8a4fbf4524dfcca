/*
 * Holds mesh data on the CPU and copies it to GL buffers when the mesh is drawn. The setters only
 * store their data and raise dirty_; DrawNow calls Upload, which creates the GL objects if the
 * current context has none, packs the separate arrays into one interleaved buffer and records how
 * many indices may be drawn. The caller must have applied a pass before DrawNow.
 */
#include "engine/render/mesh.h"

#include "engine/platform/gl_api.h"

#include <algorithm>

#include "engine/core/debug.h"
#include "engine/platform/graphics_device.h"
#include "engine/render/gl_state.h"
#include "engine/render/vertex.h"

namespace engine {

Mesh::~Mesh() { ReleaseGpu(); }

void Mesh::OnDestroyRequested(bool) {
  // Keeps DrawNow from creating the GL objects again while someone still holds the mesh.
  destroyed_ = true;
  ReleaseGpu();
  ReleaseIdentity();
}

void Mesh::ReleaseGpu() {
  // Names from an earlier context may belong to other objects in the present one, so they are
  // forgotten rather than deleted.
  if (vao_ && GraphicsDevice::isReady() && generation_ == GraphicsDevice::generation()) {
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vbo_);
    GLState::VertexArrayDeleted(vao_);
    GLState::BufferDeleted(vbo_);
    glDeleteBuffers(1, &ebo_);
  }
  vao_ = vbo_ = ebo_ = 0;
}

void Mesh::SetVertices(const std::vector<Vector3>& vertices) {
  vertices_ = vertices;
  RecalculateBounds();
  dirty_ = true;
}

void Mesh::SetUVs(const std::vector<Vector2>& uv) {
  uv_ = uv;
  dirty_ = true;
}

void Mesh::SetColors(const std::vector<Color>& colors) {
  colors_ = colors;
  dirty_ = true;
}

void Mesh::SetTriangles(const std::vector<int>& triangles) {
  int n = static_cast<int>(vertices_.size());
  // Indices are checked against the vertices present now, so vertices must be set first: with 4
  // vertices, {0, 1, 3} is accepted and {0, 1, 4} refused. An empty list passes.
  bool valid = triangles.size() % 3 == 0 &&
               std::all_of(triangles.begin(), triangles.end(), [n](int i) { return i >= 0 && i < n; });
  if (!valid) {
    Debug::LogError("Mesh '" + name + "': triangles refer to missing vertices (" + std::to_string(n) + " vertices)");
    return;
  }
  triangles_ = triangles;
  dirty_ = true;
}

void Mesh::Clear() {
  vertices_.clear();
  uv_.clear();
  colors_.clear();
  triangles_.clear();
  bounds_ = {};
  dirty_ = true;
}

void Mesh::RecalculateBounds() {
  if (vertices_.empty()) {
    bounds_ = {};
    return;
  }
  bounds_ = Bounds(vertices_[0], {});
  for (const Vector3& v : vertices_) bounds_.Encapsulate(v);
}

void Mesh::Upload() {
  if (!vao_ || generation_ != GraphicsDevice::generation()) {
    vao_ = vbo_ = ebo_ = 0;
    generation_ = GraphicsDevice::generation();
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ebo_);
    GLState::BindVertexArray(vao_);
    GLState::BindArrayBuffer(vbo_);
    // The vertex array records this binding, as it does the array buffer current at each
    // glVertexAttribPointer call, so both buffers are bound after it and before the pointers are
    // set.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, texCoord)));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, color)));
    // The new buffers are empty, even when the mesh data has not changed since the last upload.
    dirty_ = true;
  }
  GLState::BindVertexArray(vao_);
  if (!dirty_) return;
  // Vertices shrunk below what the triangles refer to: draw nothing until they agree again.
  int n = static_cast<int>(vertices_.size());
  // SetTriangles already refused negative indices. If 4 vertices shrink to 3 while a triangle uses
  // index 3, the count becomes 0; setting 4 vertices again brings the triangles back, since
  // triangles_ is kept.
  bool valid = std::all_of(triangles_.begin(), triangles_.end(), [n](int i) { return i < n; });
  static std::vector<Vertex> packed;  // reused: meshes whose coordinates change every draw stay allocation-free
  packed.resize(vertices_.size());
  for (std::size_t i = 0; i < packed.size(); ++i) {
    Vector2 t = i < uv_.size() ? uv_[i] : Vector2{};
    packed[i] = {vertices_[i], {t.x, t.y, 0}, i < colors_.size() ? colors_[i] : Color::white()};
  }
  GLState::BindArrayBuffer(vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(packed.size() * sizeof(Vertex)), packed.data(), GL_STATIC_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(triangles_.size() * sizeof(int)), triangles_.data(),
               GL_STATIC_DRAW);
  uploadedIndexCount_ = valid ? static_cast<int>(triangles_.size()) : 0;
  dirty_ = false;
}

void Mesh::DrawNow() {
  if (!GraphicsDevice::isReady() || destroyed_) return;
  Upload();
  if (uploadedIndexCount_ > 0) glDrawElements(GL_TRIANGLES, uploadedIndexCount_, GL_UNSIGNED_INT, nullptr);
}

}  // namespace engine
