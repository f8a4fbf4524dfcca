#pragma once
#include <cstddef>
#include <memory>

#include "engine/core/color.h"
#include "engine/core/matrix4x4.h"
#include "engine/render/pixel_marks.h"
#include "engine/render/vertex.h"

namespace engine {

class Material;
class Mesh;
class Shader;
class Texture;

// A material's values captured when it was made the current pass (engine-internal).
struct PassState {
  const Material* material = nullptr;
  const Shader* shader = nullptr;
  std::shared_ptr<Texture> mainTexture;
  Color color{1, 1, 1, 1};
  Color tint{0.5f, 0.5f, 0.5f, 0.5f};
  PixelMarks marks = PixelMarks::Off;  // set by the immediate mode at each draw, not by Capture

  // The pass of `material`, optionally sampling `textureOverride` instead of its main texture.
  static void Capture(const Material& material, PassState& out, const std::shared_ptr<Texture>* textureOverride = nullptr);
};

// Issues draw calls into the bound target (engine-internal). All of them do nothing without a context.
namespace draw {
// Binds the pass's program, texture, colours, blending and pixel marks with the given transform.
bool Apply(const PassState& pass, const Matrix4x4& mvp);
// Streams the vertices into the reused buffer and draws them with one call.
// mode is GL::TRIANGLES, GL::QUADS or GL::LINES; an incomplete last primitive is dropped.
void Stream(const PassState& pass, const Matrix4x4& mvp, int mode, const Vertex* vertices, std::size_t count);
void MeshNow(const PassState& pass, const Matrix4x4& mvp, Mesh& mesh);
// Clearing the depth buffer unmarks every pixel.
void Clear(bool clearDepth, bool clearColor, const Color& color);
// Holds clears and draws to the pixels x0 <= x < x1, y0 <= y < y1 of the bound target (from its
// bottom left) until EndScissor.
void BeginScissor(int x0, int y0, int x1, int y1);
void EndScissor();
}  // namespace draw

}  // namespace engine
