#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/color.h"

namespace engine {
class Sprite;
class Texture2D;
}  // namespace engine

// A soft copy of a sprite: its silhouette in one colour, in the middle of a canvas twice its
// size, spread by a repeated separable box blur (rows, then columns). Each one-dimensional pass
// keeps running sums of the window of 2 × radius + 1 samples, so its cost does not depend on
// the radius; samples beyond the canvas repeat the edge pixel. Every pass is stored in 8 bits,
// each value the window's mean rounded to the nearest step. One blur runs at a time (the
// working state is static).
class LinearBlur {
 public:
  // The blurred sprite (rectangle 2W × 2H, the source's pixels per unit, its pivot on the same
  // point of the silhouette). None with an error line when the sprite has no pixels or the
  // canvas would be larger than the largest texture. A negative radius counts as 0.
  static std::shared_ptr<engine::Sprite> Blur(const engine::Sprite& image, int radius, int iterations,
                                              const engine::Color& color);

 private:
  // The running sums of one line's window, in 8-bit steps: exact, so nothing drifts along a
  // line, and wide enough for any radius.
  struct Window {
    std::int64_t rSum = 0, gSum = 0, bSum = 0, aSum = 0;
    std::int64_t windowSize = 1;  // 2 × radius + 1
    double reciprocal = 0.5;      // 1 / (2 × windowSize)
    void ResetSum();
    void AddPixel(engine::Color32 pixel, std::int64_t times = 1);
    void SubstPixel(engine::Color32 pixel);
    engine::Color32 CalcPixelFromSum() const;
  };
  // The canvas size of the blur in progress.
  static inline int _sourceWidth = 0, _sourceHeight = 0;

  // Draws the silhouette of the sprite's opaque pixels in the middle of the (cleared) canvas.
  static void Silhouette(const engine::Sprite& image, const engine::Color& color, engine::Color32* canvas);
  // One pass of `image` (the canvas size, rows from the bottom) into out, along rows
  // (horizontal) or columns.
  static void OneDimensialBlur(const engine::Color32* image, int radius, bool horizontal, engine::Color32* out);
};
