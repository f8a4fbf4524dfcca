#pragma once
#include "engine/core/color.h"
#include "engine/core/vector.h"

namespace engine {

// One vertex as the renderer streams it: immediate-mode batches, sprite batches and meshes.
struct Vertex {
  Vector3 position;
  Vector3 texCoord;
  Color color{1, 1, 1, 1};
  bool operator==(const Vertex&) const = default;
};

}  // namespace engine
