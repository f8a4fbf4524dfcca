#include "lighting/source/lighting_source_2d_movement.h"

#include "engine/core/transform.h"
#include "lighting/source/lighting_source_2d.h"

namespace {
// Squared distance in double precision, so that the threshold is not lost to rounding.
bool Moved(engine::Vector3 a, engine::Vector3 b) {
  const double dx = double(a.x) - b.x, dy = double(a.y) - b.y, dz = double(a.z) - b.z;
  return dx * dx + dy * dy + dz * dz >= LightingSource2DMovement::kMinMoveSquared;
}
}  // namespace

void LightingSource2DMovement::SetPosition(engine::Vector3 position) {
  movePosition = position;
  move = true;
}

void LightingSource2DMovement::Update(LightingSource2D& source) {
  engine::Transform& transform = *source.transform();
  const engine::Vector3 position = transform.position();
  if (Moved(position, updatePosition)) {
    updatePosition = position;
    update = true;
  }
  const float rotation = transform.eulerAngles().z;
  if (rotation != updateRotation) {
    updateRotation = rotation;
    update = true;
  }
  if (source.lightSize != updateSize) {
    updateSize = source.lightSize;
    update = true;
  }
  // Compared after the default stands in for a missing sprite, or the first redraw, which
  // puts it in, would count as a change.
  if (source.GetSprite() != sprite) {
    sprite = source.sprite;
    update = true;
  }
  if (source.spriteFlipX != spriteflipX || source.spriteFlipY != spriteflipY) {
    spriteflipX = source.spriteFlipX;
    spriteflipY = source.spriteFlipY;
    update = true;
  }
  // Tint and strength are applied where the buffer is drawn: no redraw.
  if (!(source.lightColor == updateColor)) updateColor = source.lightColor;
  if (source.lightAlpha != updateAlpha) updateAlpha = source.lightAlpha;
  if (move) {
    if (Moved(movePosition, updatePosition)) {
      updatePosition = movePosition;
      transform.SetPosition(movePosition);
      update = true;
    }
    move = false;
  }
}
