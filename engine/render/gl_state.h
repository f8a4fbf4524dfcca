#pragma once

namespace engine {

enum class BlendMode;
enum class PixelMarks;

// The GL bindings and switches the renderer set last, so that a draw changes only what differs
// from the draw before it (engine-internal). Every bind of a program, of a texture on unit 0, of
// a vertex array or of the array buffer goes through here; deleting one of them must be told,
// because GL unbinds it and may hand its name out again. A new context starts from scratch.
class GLState {
 public:
  static void UseProgram(unsigned program);
  static void BindTexture(unsigned texture);
  static void BindVertexArray(unsigned vertexArray);
  static void BindArrayBuffer(unsigned buffer);
  static void SetBlend(BlendMode mode);
  // The depth test, depth writes and depth range that keep the marks (Off leaves depth writable,
  // so that a clear reaches the depth buffer).
  static void SetPixelMarks(PixelMarks marks);
  // What every 2D draw wants and nothing else changes: no depth test or culling (order comes
  // from sorting), depth clamped (vertices often sit on the near plane), texture unit 0.
  static void SetDrawDefaults();

  static void TextureDeleted(unsigned texture);
  static void VertexArrayDeleted(unsigned vertexArray);
  static void BufferDeleted(unsigned buffer);
};

}  // namespace engine
