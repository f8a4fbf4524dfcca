#pragma once
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/matrix4x4.h"
#include "engine/core/vector.h"
#include "engine/render/pixel_marks.h"
#include "engine/render/vertex.h"

namespace engine {

class Material;

// Immediate-mode drawing into the current target, with the pass last set by Material::SetPass.
//
//   material->SetPass(0);
//   GL::PushMatrix();
//   GL::Begin(GL::QUADS);
//   GL::TexCoord2(0, 0); GL::Vertex3(-1, -1, z);   // ... four vertices per quad
//   GL::End();                                       // one draw call for the whole batch
//   GL::PopMatrix();
//
// Inside a camera's OnPostRender / OnRenderObject the vertices are in world space and land in
// that camera's target. Each Begin starts with colour white and texture coordinate (0, 0, 0);
// a colour or coordinate set inside the batch holds for the following vertices until changed.
// Vertices stream into a buffer of kBatchVertices made once: a batch larger than that is drawn
// in pieces of whole primitives as it fills, so no batch takes more memory than the buffer.
// Without a GL context nothing is drawn, but an attached GLRecorder still records every piece.
class GL {
 public:
  static constexpr int LINES = 1;
  static constexpr int TRIANGLES = 4;
  static constexpr int QUADS = 7;
  // Vertices drawn at most at once: a multiple of 2, 3 and 4, so that a piece holds whole lines,
  // triangles and quads.
  static constexpr std::size_t kBatchVertices = 12 * 8192;

  // Saves and restores the model, view and projection matrices together.
  static void PushMatrix();
  static void PopMatrix();
  // Multiplies the model matrix: later vertices are transformed by it.
  static void MultMatrix(const Matrix4x4& m);
  // Model and view become identity (the projection stays).
  static void LoadIdentity();
  // Coordinates (0, 0)–(1, 1) cover the current target.
  static void LoadOrtho();
  // Coordinates are pixels of the current target, origin at its bottom left.
  static void LoadPixelMatrix();
  static void LoadProjectionMatrix(const Matrix4x4& projection);
  // The current model matrix (what MultMatrix accumulated).
  static Matrix4x4 modelview();

  // Opens a batch of mode TRIANGLES, QUADS or LINES. An open batch is closed (drawn) first.
  static void Begin(int mode);
  static void TexCoord2(float u, float v) { batch_.next.texCoord = {u, v, 0}; }
  static void TexCoord3(float u, float v, float w) { batch_.next.texCoord = {u, v, w}; }
  static void TexCoord(Vector3 t) { TexCoord3(t.x, t.y, t.z); }
  static void Color(const engine::Color& c) { batch_.next.color = c; }
  static void Vertex3(float x, float y, float z) {
    Batch& b = batch_;
    if (!b.open) return;
    if (b.count == b.capacity) Flush();
    // Written field by field in place: copying a whole vertex just written piecewise would
    // stall on store forwarding, and this runs for every vertex of every pass.
    engine::Vertex& v = b.vertices[b.count++];
    v.position = {x, y, z};
    v.texCoord = b.next.texCoord;
    v.color = b.next.color;
  }
  static void Vertex(Vector3 p) { Vertex3(p.x, p.y, p.z); }
  // Draws the open batch with one call; does nothing when no batch is open.
  static void End();
  static bool inBatch() { return batch_.open; }

  // Clears the current target.
  static void Clear(bool clearDepth, bool clearColor, const engine::Color& color);

  // How the batches ended and the meshes drawn from now on treat the pixel marks of the
  // current target (Off until set; set it back to Off when done).
  static void SetPixelMarks(PixelMarks marks);

  // Engine-internal: the pass for following batches (Material::SetPass calls it).
  static void SetPass(const Material& material);
  // Engine-internal: the same, sampling `texture` instead of the material's main texture.
  static void SetPass(const Material& material, const std::shared_ptr<class Texture>& texture);
  // Engine-internal: cameras set their view and projection before their callbacks.
  static void SetCameraMatrices(const Matrix4x4& view, const Matrix4x4& projection);
  // Engine-internal: the pass, view and projection for meshes drawn with DrawMeshNow.
  static void DrawMeshNowWithPass(class Mesh& mesh, const Matrix4x4& model);
  // Engine-internal: batches and meshes go to this list instead of the target (none: drawn).
  static void SetCapture(class DrawList* list);

 private:
  // The open batch: vertices stream into storage made once and kept from batch to batch.
  struct Batch {
    engine::Vertex next;
    engine::Vertex* vertices = nullptr;
    std::size_t count = 0;
    std::size_t capacity = 0;
    bool open = false;
  };
  static Batch batch_;
  // Makes the storage on first use, else draws the full buffer and starts it again.
  static void Flush();
  static void Draw();
};

inline GL::Batch GL::batch_;

using GLRecordedVertex = Vertex;

struct GLRecordedBatch {
  int mode;
  const Material* material;  // the material of the pass set when the batch was drawn (none if no pass)
  Matrix4x4 matrix;          // the model matrix at End()
  std::vector<GLRecordedVertex> vertices;
  PixelMarks marks = PixelMarks::Off;  // the pixel marks the batch was drawn with
};

// A mesh drawn at once with the pass last set (Graphics::DrawMeshNow).
struct GLRecordedMesh {
  const Material* material;  // the material of the pass (none if no pass)
  std::shared_ptr<class Texture> mainTexture;  // the texture the pass sampled
  Matrix4x4 matrix;  // the model matrix of the draw
};

// Captures every immediate-mode batch, and every mesh drawn at once, while it lives (tests of
// emitted geometry).
// Attaching a recorder hides the previous one until this one is gone.
class GLRecorder {
 public:
  GLRecorder();
  ~GLRecorder();
  GLRecorder(const GLRecorder&) = delete;
  GLRecorder& operator=(const GLRecorder&) = delete;

  const std::vector<GLRecordedBatch>& batches() const { return batches_; }
  const std::vector<GLRecordedMesh>& meshes() const { return meshes_; }
  void Clear() {
    batches_.clear();
    meshes_.clear();
  }

 private:
  friend class GL;
  std::vector<GLRecordedBatch> batches_;
  std::vector<GLRecordedMesh> meshes_;
  GLRecorder* previous_;
};

}  // namespace engine
