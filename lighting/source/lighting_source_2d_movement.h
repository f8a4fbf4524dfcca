#pragma once
#include <memory>

#include "engine/core/color.h"
#include "engine/core/vector.h"

namespace engine {
class Sprite;
}
class LightingSource2D;

// What a light looked like at its last redraw, and whether its buffer must be drawn again.
struct LightingSource2DMovement {
  bool update = true;  // the buffer must be redrawn
  engine::Vector3 updatePosition{0, 0, 0};
  engine::Color updateColor{1, 1, 1, 1};
  float updateAlpha = 0.5f;
  float updateRotation = 0;  // degrees about the depth axis, 0 to 360
  float updateSize = 0;
  bool move = false;
  engine::Vector3 movePosition{0, 0, 0};
  std::shared_ptr<engine::Sprite> sprite;
  bool spriteflipX = false;
  bool spriteflipY = false;

  // Moves below this squared distance leave the buffer as it is.
  static constexpr float kMinMoveSquared = 1e-10f;

  // Asks for the light's object to be moved there at the next change check.
  void SetPosition(engine::Vector3 position);
  void ForceUpdate() { update = true; }
  // Records what changed since the last check; a change of shape sets `update`, colour and
  // alpha do not (they are applied where the buffer is drawn).
  void Update(LightingSource2D& source);
};
