#pragma once
#include "engine/core/color.h"
#include "lighting/geometry/double_pair2d.h"
#include "lighting/geometry/vector2d.h"

namespace engine {
class Camera;
class Material;
}  // namespace engine
class LightingManager2D;

// Sun-cast shadows drawn straight into a light map: every day-lit collider and tile map casts
// its outline dragged along the sun direction by its height, with an optional soft edge; sprites
// can mask themselves out of their own shadow; a last step lifts the whole map by the shadow
// darkness setting. Positions are world positions moved by offset (minus the camera's).
class DayLighting {
 public:
  static inline engine::Color color{0.5f, 0.5f, 0.5f, 0};  // tint of the darkness step
  static inline LightingManager2D* manager = nullptr;
  static inline engine::Material* material = nullptr;  // the additive material of the darkness step

  // The whole day pass: collider shadows, tile-map shadows, day masks, the darkness step.
  static void Draw(engine::Camera* camera, Vector2D offset, float z);
  // Tints grey (0.5, 0.5, 0.5) at alpha 1 - shadowDarkness over the camera's view, which lifts
  // every light-map pixel by 1 - shadowDarkness; nothing when
  // that alpha is 0.01 or less.
  static void ShadowDarkness(engine::Camera* camera, float z);

  // The soft edge of one outline corner (A, B, C) into the open batch: a strip of width w
  // outside edge AB (for an anticlockwise outline) and the joint at B towards edge BC, v
  // running from 0 on the outline to 1 at the strip's outer side. The vertex colour is the
  // caller's.
  static void PenumbraStrip(const DoublePair2D& corner, const Vector2D& offset, double w, float z);

  // Opens a triangle batch with pass 0 of the shadow-blur material unless one is open;
  // false (nothing to draw into) without that material.
  static bool BeginShadowBatch();
  // Closes the batch BeginShadowBatch opened, if any.
  static void EndShadowBatch();

 private:
  static inline bool shadowBatchOpen_ = false;
};
