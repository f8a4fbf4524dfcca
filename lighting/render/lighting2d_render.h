#pragma once
#include <optional>

#include "engine/core/vector.h"

namespace engine {
class Camera;
}

// The overlay that lays a camera's light map over its image, in the three modes of
// Lighting2D::renderingMode.
class Lighting2DRender {
 public:
  // Whether the light map is on and the camera's main buffer has its camera.
  static bool IsReady(engine::Camera* camera);
  // Just in front of the camera's near plane.
  static engine::Vector3 GetPosition(engine::Camera* camera);
  // Half-size of a quad covering the view with a pixel of margin; none while the screen has
  // no area (a minimised window).
  static std::optional<engine::Vector3> GetSize(engine::Camera* camera);
  // The same for a screen of W × H pixels.
  static std::optional<engine::Vector3> GetSize(const engine::Camera& camera, float W, float H);

  // OnRender mode, before the main buffer's camera culls: puts the overlay object in place.
  static void OnRender(engine::Camera* camera);
  // OnPreRender mode: submits the overlay quad for this frame.
  static void PreRender(engine::Camera* camera);
  // OnPostRender mode, after the camera has rendered: draws the overlay quad at once.
  static void PostRender(engine::Camera* camera);
};
