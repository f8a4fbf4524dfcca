#pragma once
#include <memory>

#include "lighting/pipeline/scriptable_mesh_renderer.h"

namespace engine {
class Material;
class Mesh;
class Texture;
}  // namespace engine

// A light buffer's child "Light Texture" in the scriptable pipeline: the light sprite as a quad
// over the whole buffer square, multiplied over the shadows that the buffer camera drew first.
class BufferLightTextureRenderer : public ScriptableMeshRenderer {
 public:
  // The unit quad.
  static const std::shared_ptr<engine::Mesh>& GetMesh();

  // Shows `texture` multiplied over the buffer, on its own copy of `multiply` (buffers with
  // different sprites render in the same frame); a square of half-size s.
  void Show(const engine::Material& multiply, std::shared_ptr<engine::Texture> texture, float s);
};
