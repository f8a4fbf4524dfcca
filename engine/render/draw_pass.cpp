/*
 * Turns a captured pass, a transform and vertices into GL calls on the bound target. Apply sets
 * the program, uniforms, texture, blending and marks, and its result tells Stream and MeshNow
 * whether they may draw. Stream uploads into one vertex buffer shared by its calls and draws quads
 * through a growing index buffer. These buffers belong to one device generation and are made anew
 * when it changes.
 */
#include "engine/render/draw_pass.h"

#include "engine/platform/gl_api.h"

#include <vector>

#include "engine/platform/graphics_device.h"
#include "engine/render/gl_state.h"
#include "engine/render/render_texture.h"
#include "engine/render/screen_buffer.h"
#include "engine/render/gl.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"

namespace engine {

// Values are copied, so later changes to the material's shader, texture or colours do not reach
// this pass. An override that points to an empty texture still replaces the main one, and the pass
// then samples white. The marks are left as they were.
void PassState::Capture(const Material& material, PassState& out, const std::shared_ptr<Texture>* textureOverride) {
  out.material = &material;
  out.shader = material.shader;
  out.mainTexture = textureOverride ? *textureOverride : material.mainTexture;
  const Material::PassColors colors = material.passColors();
  out.color = colors.color;
  out.tint = colors.tint;
}

namespace draw {

namespace {

// The reused stream: one vertex buffer and one index buffer that turns quads into triangles.
struct StreamBuffers {
  unsigned vao = 0, vbo = 0, quadIndices = 0;
  // Capacities are counted in vertices and quads, not bytes.
  std::size_t vertexCapacity = 0;
  std::size_t quadCapacity = 0;
  unsigned generation = 0;
};
StreamBuffers stream;

void BindStream() {
  if (stream.generation != GraphicsDevice::generation()) {
    // The old names mean nothing in a new context, so they are dropped without being deleted.
    // Zeroing the capacities with them makes the next draw allocate storage again.
    stream = {};
    stream.generation = GraphicsDevice::generation();
    glGenVertexArrays(1, &stream.vao);
    glGenBuffers(1, &stream.vbo);
    glGenBuffers(1, &stream.quadIndices);
    GLState::BindVertexArray(stream.vao);
    GLState::BindArrayBuffer(stream.vbo);
    // The vertex array remembers its index buffer, and each attribute pointer remembers the array
    // buffer bound when it was set. Both must therefore be bound before the pointers are set up,
    // and binding the vertex array later brings the whole layout back.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, stream.quadIndices);
    for (unsigned i = 0; i < 3; ++i) glEnableVertexAttribArray(i);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, texCoord)));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, color)));
  }
  GLState::BindVertexArray(stream.vao);
  GLState::BindArrayBuffer(stream.vbo);
}

// Needs the stream's vertex array bound, because the index data goes to the buffer attached to it.
// Capacity at least doubles, so a slowly growing batch size seldom rebuilds the indices.
void EnsureQuadIndices(std::size_t quads) {
  if (quads <= stream.quadCapacity) return;
  std::size_t capacity = std::max<std::size_t>(quads, stream.quadCapacity * 2);
  std::vector<unsigned> indices(capacity * 6);
  for (std::size_t q = 0; q < capacity; ++q) {
    unsigned b = static_cast<unsigned>(q * 4);
    unsigned* i = &indices[q * 6];
    // Quad 1 starts at vertex 4 and becomes the triangles 4, 5, 6 and 6, 7, 4, which share a
    // diagonal and keep the same winding.
    i[0] = b; i[1] = b + 1; i[2] = b + 2; i[3] = b + 2; i[4] = b + 3; i[5] = b;
  }
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(unsigned)), indices.data(),
               GL_STATIC_DRAW);
  stream.quadCapacity = capacity;
}

unsigned WhiteTexture() {
  static std::shared_ptr<Texture2D> white;
  if (!white) {
    white = std::make_shared<Texture2D>(1, 1);
    white->SetPixel(0, 0, Color::white());
    white->filterMode = FilterMode::Point;
  }
  return white->nativeTexture();
}

}  // namespace

// False means there is no context or the shader has no program; nothing may be drawn then, as the
// state is not set.
bool Apply(const PassState& pass, const Matrix4x4& mvp) {
  if (!GraphicsDevice::isReady()) return false;
  static const Shader* fallback = Shader::Find("Sprites/Default");
  const Shader* shader = pass.shader ? pass.shader : fallback;
  unsigned program = shader->program();
  if (!program) return false;
  if (!RenderTexture::active()) ScreenBuffer::BeforeDrawing(false);
  // Only what differs from the draw before is sent: the program, its uniforms, the texture, blending.
  GLState::SetDrawDefaults();
  GLState::UseProgram(program);
  shader->SetUniforms(mvp, pass.color, pass.tint);
  unsigned texture = pass.mainTexture && !pass.mainTexture->destroyed() ? pass.mainTexture->nativeTexture() : 0;
  // Zero stands for a missing or destroyed texture, or one without a native texture.
  GLState::BindTexture(texture ? texture : WhiteTexture());
  GLState::SetBlend(shader->blend());
  GLState::SetPixelMarks(pass.marks);
  return true;
}

void Stream(const PassState& pass, const Matrix4x4& mvp, int mode, const Vertex* vertices, std::size_t count) {
  // A mode other than quads or lines is taken as triangles. Seven triangle vertices are cut to 6,
  // and fewer than 3 to none, which returns before any state is touched.
  std::size_t perPrimitive = mode == GL::QUADS ? 4 : (mode == GL::LINES ? 2 : 3);
  count -= count % perPrimitive;
  if (count == 0 || !Apply(pass, mvp)) return;
  BindStream();
  std::size_t bytes = count * sizeof(Vertex);
  if (count > stream.vertexCapacity) {
    // Growing from 100 vertices to hold 150 allocates 200. The new storage starts without
    // contents, which is fine because each call writes its vertices from offset 0.
    stream.vertexCapacity = std::max(count, stream.vertexCapacity * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(stream.vertexCapacity * sizeof(Vertex)), nullptr,
                 GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices);
  if (mode == GL::QUADS) {
    EnsureQuadIndices(count / 4);
    // Eight vertices are 2 quads, drawn with 12 indices. The null pointer is an offset into the
    // bound index buffer.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count / 4 * 6), GL_UNSIGNED_INT, nullptr);
  } else {
    glDrawArrays(mode == GL::LINES ? GL_LINES : GL_TRIANGLES, 0, static_cast<GLsizei>(count));
  }
}

void MeshNow(const PassState& pass, const Matrix4x4& mvp, Mesh& mesh) {
  if (Apply(pass, mvp)) mesh.DrawNow();
}

void Clear(bool clearDepth, bool clearColor, const Color& color) {
  if (!GraphicsDevice::isReady()) return;
  GLbitfield bits = (clearDepth ? GL_DEPTH_BUFFER_BIT : 0) | (clearColor ? GL_COLOR_BUFFER_BIT : 0);
  if (!bits) return;
  if (!RenderTexture::active()) ScreenBuffer::BeforeDrawing(clearColor);
  if (clearDepth) GLState::SetPixelMarks(PixelMarks::Off);  // a depth mask left off would keep the marks
  glClearColor(color.r, color.g, color.b, color.a);
  glClear(bits);
}

void BeginScissor(int x0, int y0, int x1, int y1) {
  if (!GraphicsDevice::isReady()) return;
  glEnable(GL_SCISSOR_TEST);
  // GL takes a size instead of a second corner: (10, 20) to (30, 50) becomes 20 by 30. The second
  // corner must not lie below the first, since GL rejects a negative size.
  glScissor(x0, y0, x1 - x0, y1 - y0);
}

void EndScissor() {
  if (!GraphicsDevice::isReady()) return;
  // This turns the test off altogether rather than restoring an earlier rectangle, so scissors do
  // not nest.
  glDisable(GL_SCISSOR_TEST);
}

}  // namespace draw
}  // namespace engine
