#pragma once
#include <memory>
#include <vector>

#include "engine/core/vector.h"
#include "lighting/pipeline/scriptable_mesh_renderer.h"

namespace engine {
class Mesh;
}  // namespace engine

// A light buffer's child "Shadow Renderer" in the scriptable pipeline: the shadow geometry of
// one redraw, collected over all casters and turned into a mesh that the buffer camera draws.
// The lists keep their capacity between redraws.
class BufferShadowRenderer : public ScriptableMeshRenderer {
 public:
  std::shared_ptr<engine::Mesh> mesh;  // made with the component

  BufferShadowRenderer();
  int triangleCount = 0;  // the index the next appended vertex will have
  std::vector<engine::Vector3> verticesList;
  std::vector<engine::Vector2> uvList;
  std::vector<int> trianglesList;

  // Moves the collected geometry into the mesh (an empty collection clears it), gives the
  // renderer the atlas material and the mesh, then empties the lists.
  void Export();
};
