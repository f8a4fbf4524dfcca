#include "engine/render/gl.h"

#include "engine/core/debug.h"
#include "engine/platform/graphics_device.h"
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
  bool open = false;
  int mode = GL::TRIANGLES;
  Vertex next;
  std::vector<Vertex> batch;  // reused by every batch
  GLRecorder* recorder = nullptr;
};
ImmediateState& S() {
  static ImmediateState s;
  return s;
}

// An orthographic projection of [l, r] × [b, t] to the whole target, depth ignored.
Matrix4x4 Ortho2D(float l, float r, float b, float t) {
  Matrix4x4 m;
  m(0, 0) = 2.0f / (r - l);
  m(1, 1) = 2.0f / (t - b);
  m(0, 3) = -(r + l) / (r - l);
  m(1, 3) = -(t + b) / (t - b);
  m(2, 2) = 0;
  return m;
}

}  // namespace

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
  auto& s = S();
  if (s.open) End();
  if (mode != TRIANGLES && mode != QUADS && mode != LINES) {
    Debug::LogError("GL::Begin: unknown mode " + std::to_string(mode));
    return;
  }
  s.open = true;
  s.mode = mode;
  s.next = engine::Vertex{};
  s.batch.clear();
}

void GL::TexCoord2(float u, float v) { S().next.texCoord = {u, v, 0}; }
void GL::TexCoord3(float u, float v, float w) { S().next.texCoord = {u, v, w}; }
void GL::Color(const engine::Color& c) { S().next.color = c; }

void GL::Vertex3(float x, float y, float z) {
  auto& s = S();
  if (!s.open) return;
  // Built in place from its parts: copying a whole vertex just written piecewise would stall
  // on store forwarding, and this runs for every vertex of every batch.
  s.batch.emplace_back(Vector3{x, y, z}, s.next.texCoord, s.next.color);
}

bool GL::inBatch() { return S().open; }

void GL::End() {
  auto& s = S();
  if (!s.open) return;
  s.open = false;
  if (s.recorder) s.recorder->batches_.push_back({s.mode, s.pass.material, s.current.model, s.batch});
  if (!GraphicsDevice::isReady()) return;
  Matrix4x4 mvp = s.current.projection * s.current.view * s.current.model;
  draw::Stream(s.pass, mvp, s.mode, s.batch.data(), s.batch.size());
}

void GL::Clear(bool clearDepth, bool clearColor, const engine::Color& color) { draw::Clear(clearDepth, clearColor, color); }

void GL::DrawMeshNowWithPass(Mesh& mesh, const Matrix4x4& model) {
  auto& s = S();
  draw::MeshNow(s.pass, s.current.projection * s.current.view * s.current.model * model, mesh);
}

}  // namespace engine
