#pragma once
#include <vector>

#include "engine/core/vector.h"

namespace engine {
class Mesh;
}  // namespace engine

// The shadow geometry of a light buffer in the scriptable pipeline, collected over all casters
// of one redraw and turned into a mesh. The lists keep their capacity between redraws.
class BufferShadowRenderer {
 public:
  std::vector<engine::Vector3> verticesList;
  std::vector<engine::Vector2> uvList;
  std::vector<int> trianglesList;
  int triangleCount = 0;  // the index the next appended vertex will have

  // Moves the collected geometry into mesh, then empties the lists and resets triangleCount.
  void Export(engine::Mesh& mesh);
};
