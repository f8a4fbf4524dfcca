#pragma once
#include <vector>

#include "engine/core/rect.h"
#include "engine/core/vector.h"

namespace engine {

class Texture2D;

// The outline of a picture's opaque part, for physics and light blocking.
struct SpriteOutline {
  // A pixel counts as opaque from this alpha (0–255) up: the outline runs along the half-alpha
  // edge of a soft-edged picture.
  static constexpr unsigned char kAlphaThreshold = 128;
  // Simplification tolerance in pixels: every corner of the pixel-exact outline lies within it
  // of the simplified one, and the simplified corners are corners of the exact outline.
  static constexpr float kTolerancePixels = 1.0f;

  // The outlines of the opaque regions of rect (pixels of the texture), counter-clockwise, in
  // pixels relative to the rectangle's bottom-left corner. Holes in a region are left out (the
  // region blocks as a whole). Regions that touch only at a corner are traced separately; a
  // region that fits within the tolerance of a line has no outline.
  static std::vector<std::vector<Vector2>> Trace(const Texture2D& texture, Rect rect,
                                                 float tolerancePixels = kTolerancePixels);
  // The pixel-exact outlines (every boundary corner), before simplification.
  static std::vector<std::vector<Vector2>> TraceExact(const Texture2D& texture, Rect rect);
  // Douglas–Peucker simplification of a closed outline.
  static std::vector<Vector2> Simplify(const std::vector<Vector2>& loop, float tolerance);
};

}  // namespace engine
