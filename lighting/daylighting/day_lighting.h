#pragma once
#include "lighting/geometry/vector2d.h"

namespace engine {
class Camera;
}

// Sun-cast shadows drawn into a light map.
class DayLighting {
 public:
  // Day shadows of the scene seen by camera, at depth z, positions moved by offset.
  // No day-lit object exists yet, so nothing is drawn.
  static void Draw(engine::Camera* camera, Vector2D offset, float z);
};
