#pragma once
#include <memory>

#include "engine/core/component.h"
#include "engine/render/renderer.h"

namespace engine {

class Mesh;

// Holds the mesh a MeshRenderer on the same object draws.
class MeshFilter : public Component {
 public:
  std::shared_ptr<Mesh> sharedMesh;
  const std::shared_ptr<Mesh>& mesh() const { return sharedMesh; }
};

// Draws its object's MeshFilter mesh with sharedMaterial at the object's transform.
class MeshRenderer : public Renderer {
 public:
  Bounds bounds() const override;
  void Submit(RenderQueue& queue) override;
};

// Draws its own shared mesh with sharedMaterial, undeformed (no bones), at the object's transform.
class SkinnedMeshRenderer : public Renderer {
 public:
  std::shared_ptr<Mesh> sharedMesh;
  Bounds bounds() const override;
  void Submit(RenderQueue& queue) override;
};

}  // namespace engine
