/*
 * Keeps the immediate mode's matrices, pass, marks and open batch, and turns finished batches into
 * draws. Vertices gather in one buffer; End, or Flush when it is full, calls Draw, which copies
 * them to a recorder if one is attached and then sends them to the capturing list or to
 * draw::Stream. Pass, matrices and marks are read at that moment, not at Begin, so changing them
 * inside a batch affects all its vertices not yet drawn.
 */
#include "engine/render/gl.h"

#include <algorithm>

#include "engine/core/debug.h"
#include "engine/platform/graphics_device.h"
#include "engine/render/draw_list.h"
#include "engine/render/draw_pass.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_texture.h"
#include "engine/render/screen.h"

namespace engine {

namespace {

struct Matrices {
  Matrix4x4 model, view, projection;
};

struct ImmediateState {
  Matrices current;
  std::vector<Matrices> stack;
  PassState pass;
  int mode = GL::TRIANGLES;
  PixelMarks marks = PixelMarks::Off;
  std::unique_ptr<Vertex[]> storage;  // the batch's vertices (GL::batch_ points into it)
  GLRecorder* recorder = nullptr;
  DrawList* capture = nullptr;
};
ImmediateState& S() {
  static ImmediateState s;
  return s;
}

// An orthographic projection of [l, r] × [b, t] to the whole target, depth ignored.
Matrix4x4 Ortho2D(float l, float r, float b, float t) {
  Matrix4x4 m;
  // For 0 to 800 the scale is 2 / 800 and the offset -1, so 400 lands at 0, the middle. The ranges
  // must not be empty, as their lengths are divisors.
  m(0, 0) = 2.0f / (r - l);
  m(1, 1) = 2.0f / (t - b);
  m(0, 3) = -(r + l) / (r - l);
  m(1, 3) = -(t + b) / (t - b);
  // Depth becomes 0 for any z, so no vertex is clipped by the near or far plane.
  m(2, 2) = 0;
  return m;
}

}  // namespace

// Recorders form a chain through previous_, so they must be destroyed in the reverse order of
// their making.
GLRecorder::GLRecorder() : previous_(S().recorder) { S().recorder = this; }
GLRecorder::~GLRecorder() { S().recorder = previous_; }

void GL::PushMatrix() { S().stack.push_back(S().current); }

void GL::PopMatrix() {
  auto& s = S();
  if (s.stack.empty()) {
    Debug::LogWarning("GL::PopMatrix without PushMatrix");
    return;
  }
  s.current = s.stack.back();
  s.stack.pop_back();
}

// Multiplying on the right applies m to a vertex before the transforms already accumulated.
void GL::MultMatrix(const Matrix4x4& m) { S().current.model = S().current.model * m; }

void GL::LoadIdentity() {
  S().current.model = {};
  S().current.view = {};
}

void GL::LoadOrtho() {
  LoadIdentity();
  S().current.projection = Ortho2D(0, 1, 0, 1);
}

void GL::LoadPixelMatrix() {
  LoadIdentity();
  RenderTexture* target = RenderTexture::active();
  float w = static_cast<float>(target ? target->width() : Screen::width());
  float h = static_cast<float>(target ? target->height() : Screen::height());
  S().current.projection = Ortho2D(0, w, 0, h);
}

void GL::LoadProjectionMatrix(const Matrix4x4& projection) { S().current.projection = projection; }

Matrix4x4 GL::modelview() { return S().current.model; }

void GL::SetCameraMatrices(const Matrix4x4& view, const Matrix4x4& projection) {
  S().current = {Matrix4x4{}, view, projection};
}

void GL::SetPass(const Material& material) { PassState::Capture(material, S().pass); }

void GL::SetPass(const Material& material, const std::shared_ptr<Texture>& texture) {
  PassState::Capture(material, S().pass, &texture);
}

void GL::Begin(int mode) {
  if (batch_.open) End();
  if (mode != TRIANGLES && mode != QUADS && mode != LINES) {
    Debug::LogError("GL::Begin: unknown mode " + std::to_string(mode));
    // No batch is open after this, so the vertices that follow are ignored.
    return;
  }
  S().mode = mode;
  batch_.open = true;
  batch_.next = engine::Vertex{};
  batch_.count = 0;
}

void GL::Flush() {
  // Count and capacity both start at 0, so the very first vertex lands here and gets the storage.
  // It is not a full buffer, and there is nothing to draw yet.
  if (!batch_.vertices) {
    S().storage = std::make_unique<engine::Vertex[]>(kBatchVertices);
    batch_.vertices = S().storage.get();
    batch_.capacity = kBatchVertices;
    return;
  }
  Draw();
  batch_.count = 0;
}

void GL::End() {
  if (!batch_.open) return;
  batch_.open = false;
  Draw();
}

void GL::Draw() {
  auto& s = S();
  // Recording comes before the checks for a capture and a context, so it works with either or
  // neither. An empty batch is recorded too, though the list and Stream both ignore it.
  if (s.recorder)
    s.recorder->batches_.push_back(
        {s.mode, s.pass.material, s.current.model, {batch_.vertices, batch_.vertices + batch_.count}, s.marks});
  s.pass.marks = s.marks;
  Matrix4x4 mvp = s.current.projection * s.current.view * s.current.model;
  if (s.capture) {
    s.capture->AddBatch(s.pass, mvp, s.mode, batch_.vertices, batch_.count);
    return;
  }
  if (!GraphicsDevice::isReady()) return;
  draw::Stream(s.pass, mvp, s.mode, batch_.vertices, batch_.count);
}

void GL::SetCapture(DrawList* list) { S().capture = list; }

void GL::SetPixelMarks(PixelMarks marks) { S().marks = marks; }

void GL::Clear(bool clearDepth, bool clearColor, const engine::Color& color) { draw::Clear(clearDepth, clearColor, color); }

void GL::DrawMeshNowWithPass(Mesh& mesh, const Matrix4x4& model) {
  auto& s = S();
  if (s.recorder) s.recorder->meshes_.push_back({s.pass.material, s.pass.mainTexture, s.current.model * model});
  s.pass.marks = s.marks;
  // The model given applies to this mesh alone; the current matrix stays unchanged.
  const Matrix4x4 mvp = s.current.projection * s.current.view * s.current.model * model;
  if (s.capture)
    s.capture->AddMesh(s.pass, mvp, mesh);
  else
    draw::MeshNow(s.pass, mvp, mesh);
}

}  // namespace engine
