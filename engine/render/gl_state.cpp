/*
 * Keeps a copy of the GL state last set and skips requests that would change nothing. Each setter
 * gets the copy through Current(), compares, calls GL on a difference, then stores the new value.
 * Current() discards the copy when GraphicsDevice reports another generation, so names from an old
 * context cannot suppress a bind in the new one.
 */
#include "engine/render/gl_state.h"

#include "engine/platform/gl_api.h"
#include "engine/platform/gl_context.h"

#include "engine/platform/graphics_device.h"
#include "engine/render/pixel_marks.h"
#include "engine/render/shader.h"

namespace engine {

namespace {
constexpr int kUnknownBlend = -1;
// PixelMarks::Off is 0, so starting from 0 would make a first SetPixelMarks(Off) look already
// done; -1 equals none of the marks and forces that call through to GL.
constexpr int kUnknownMarks = -1;

struct Bound {
  unsigned generation = 0;
  unsigned program = 0;
  unsigned texture = 0;
  unsigned vertexArray = 0;
  unsigned arrayBuffer = 0;
  int blend = kUnknownBlend;
  int marks = kUnknownMarks;
  bool defaults = false;
};
Bound bound;

// A new context has none of the old bindings.
Bound& Current() {
  if (bound.generation != GraphicsDevice::generation()) bound = {GraphicsDevice::generation()};
  return bound;
}

void ApplyBlend(BlendMode mode) {
  if (mode == BlendMode::Opaque) {
    glDisable(GL_BLEND);
    return;
  }
  glEnable(GL_BLEND);
  switch (mode) {
    case BlendMode::Premultiplied: glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA); break;
    // Alpha has its own factors so that coverage adds up: source alpha 0.5 over 0 stores 0.5,
    // where the colour factors would store 0.25.
    case BlendMode::Alpha: glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA); break;
    case BlendMode::Additive: glBlendFunc(GL_SRC_ALPHA, GL_ONE); break;
    case BlendMode::Multiply: glBlendFunc(GL_DST_COLOR, GL_ZERO); break;
    // Source times target is added twice, so a source of 0.5 leaves the target unchanged.
    case BlendMode::MultiplyDouble: glBlendFunc(GL_DST_COLOR, GL_SRC_COLOR); break;
    case BlendMode::Opaque: break;
  }
}

// Marked pixels hold depth 0 and unmarked ones the cleared 1; a draw that skips marks lands at
// depth 0.5, which passes only over 1. Depth is clamped, so the range alone sets the depth.
void ApplyMarks(PixelMarks marks) {
  switch (marks) {
    case PixelMarks::Off:
      // GL writes no depth while the test is disabled, so a depth range left by another mode has
      // no effect here.
      glDisable(GL_DEPTH_TEST);
      glDepthMask(GL_TRUE);
      break;
    case PixelMarks::Mark:
      glEnable(GL_DEPTH_TEST);
      // Depth is written only with the test enabled, so marking enables it and lets every fragment
      // pass.
      glDepthFunc(GL_ALWAYS);
      glDepthMask(GL_TRUE);
      glDepthRange(0, 0);
      break;
    case PixelMarks::SkipMarked:
      glEnable(GL_DEPTH_TEST);
      glDepthFunc(GL_LESS);
      glDepthMask(GL_FALSE);
      glDepthRange(0.5, 0.5);
      break;
  }
}
}  // namespace

void GLState::UseProgram(unsigned program) {
  Bound& b = Current();
  if (b.program == program) return;
  glUseProgram(program);
  b.program = program;
}

void GLState::BindTexture(unsigned texture) {
  Bound& b = Current();
  if (b.texture == texture) return;
  glBindTexture(GL_TEXTURE_2D, texture);
  b.texture = texture;
}

void GLState::BindVertexArray(unsigned vertexArray) {
  Bound& b = Current();
  if (b.vertexArray == vertexArray) return;
  glBindVertexArray(vertexArray);
  b.vertexArray = vertexArray;
}

void GLState::BindArrayBuffer(unsigned buffer) {
  Bound& b = Current();
  if (b.arrayBuffer == buffer) return;
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  b.arrayBuffer = buffer;
}

void GLState::SetBlend(BlendMode mode) {
  Bound& b = Current();
  if (b.blend == static_cast<int>(mode)) return;
  ApplyBlend(mode);
  b.blend = static_cast<int>(mode);
}

void GLState::SetPixelMarks(PixelMarks marks) {
  Bound& b = Current();
  if (b.marks == static_cast<int>(marks)) return;
  ApplyMarks(marks);
  b.marks = static_cast<int>(marks);
}

void GLState::SetDrawDefaults() {
  Bound& b = Current();
  if (b.defaults) return;
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  platform::EnableDepthClamp();
  glActiveTexture(GL_TEXTURE0);
  b.defaults = true;
}

void GLState::TextureDeleted(unsigned texture) {
  // If deleted name 7 stayed recorded, a new texture given name 7 would look bound already and
  // BindTexture would skip it.
  if (Current().texture == texture) bound.texture = 0;
}

void GLState::VertexArrayDeleted(unsigned vertexArray) {
  if (Current().vertexArray == vertexArray) bound.vertexArray = 0;
}

void GLState::BufferDeleted(unsigned buffer) {
  if (Current().arrayBuffer == buffer) bound.arrayBuffer = 0;
}

}  // namespace engine
