#pragma once
#include "engine/core/rect.h"

// The lighting debug overlay: every LightingDebug counter for the last frame and in total,
// with the atlas time and the lighting CPU time, drawn as text over the game after the
// interface, above a row of thumbnails of the light maps and the light buffers in use. The
// texts are rendered once; a shown frame formats the numbers into fixed
// buffers and draws three batches (panel, names, digits), allocating nothing.
class LightingDebugOverlay {
 public:
  // Shows or hides it; calling it again with the same value does nothing.
  static void Show(bool visible);
  static bool visible();
  // Draws it into the current target (the overlay hook calls it; tests may too).
  static void Draw();
  // The share of the screen's height the overlay leaves clear at the top and at the bottom,
  // where games keep their heads-up rows (scores, pause button, pad hints).
  static constexpr float kHudBand = 0.1f;
  // Where the counters' panel lies on the screen (pixels, origin bottom left): by the left
  // edge, below the top band. Empty without a font.
  static engine::Rect PanelRect();

 private:
  static void DrawCounters();
};
