/*
 * Skips GL calls that would set what is already set. Each setter compares the request with
 * `bound`, calls GL only on a difference and then stores the new value. This holds only while
 * `bound` matches the context, so Current() resets it when the device's generation changes, and
 * code that deletes a texture, vertex array or buffer must call the matching Deleted method.
 */
#include "engine/render/gl_state.h"

#include <epoxy/gl.h>

#include "engine/platform/graphics_device.h"
#include "engine/render/shader.h"

namespace engine {

namespace {
// Makes the first SetBlend in a context reach GL. The zeros in Bound need no such marker, being a
// new context's real bindings.
constexpr int kUnknownBlend = -1;

struct Bound {
  unsigned generation = 0;
  unsigned program = 0;
  unsigned texture = 0;
  unsigned vertexArray = 0;
  unsigned arrayBuffer = 0;
  int blend = kUnknownBlend;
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
    // Alpha has its own factors so that coverage adds up: source 0.5 over target 0.5 gives 0.5 +
    // 0.5 * 0.5 = 0.75, where GL_SRC_ALPHA would give 0.5.
    case BlendMode::Alpha: glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA); break;
    case BlendMode::Additive: glBlendFunc(GL_SRC_ALPHA, GL_ONE); break;
    case BlendMode::Multiply: glBlendFunc(GL_DST_COLOR, GL_ZERO); break;
    // The product is added twice, so a source of 0.5 leaves the target unchanged.
    case BlendMode::MultiplyDouble: glBlendFunc(GL_DST_COLOR, GL_SRC_COLOR); break;
    case BlendMode::Opaque: break;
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

void GLState::SetDrawDefaults() {
  Bound& b = Current();
  if (b.defaults) return;
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_DEPTH_CLAMP);
  glActiveTexture(GL_TEXTURE0);
  b.defaults = true;
}

void GLState::TextureDeleted(unsigned texture) {
  // If name 7 were deleted and reused while still stored here, BindTexture(7) would return early
  // with nothing bound.
  if (Current().texture == texture) bound.texture = 0;
}

void GLState::VertexArrayDeleted(unsigned vertexArray) {
  if (Current().vertexArray == vertexArray) bound.vertexArray = 0;
}

void GLState::BufferDeleted(unsigned buffer) {
  if (Current().arrayBuffer == buffer) bound.arrayBuffer = 0;
}

}  // namespace engine
