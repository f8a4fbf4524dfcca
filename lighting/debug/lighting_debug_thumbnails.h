#pragma once

// The debug overlay's row of thumbnails along the bottom of the screen, above its heads-up band
// (LightingDebugOverlay::kHudBand): every light map that is
// switched on, then every light buffer a light holds, drawn straight from their textures (no
// read-back) as a copy without blending, as many as fit the screen's width.
class LightingDebugThumbnails {
 public:
  // Draws the row into the current target in screen pixels; returns how many were drawn.
  static int Draw();
};
