#pragma once

class LightingBuffer2D;
class LightingCollider2D;

// Casters whose whole shadow falls in the umbra of nearer casters of the same layer. Beyond
// its farthest point, within its angle as seen from the light, a closed caster's fills leave
// the buffer black; a caster that lies wholly beyond such casters, with its angle widened by the
// penumbra angle, draws its fills and wedges only where the buffer is black already. Where
// every shadow of a layer comes before any mask (the default drawing order), its shadow pass can
// be left out without changing a pixel.
class ShadowOcclusion {
 public:
  // Finds the hidden casters of the layer for the buffer's light when the redraw's plan cuts
  // them (LightingBufferPlan::cutOccluded); until End, IsHidden and Open answer for them.
  static void Begin(const LightingBuffer2D& buffer, int layerID);
  static void End();
  static bool IsHidden(const LightingCollider2D& id);

  // The angles a shadow piece still shows at, between Begin and End.
  struct OpenRanges {
    static constexpr int kMax = 8;
    int count = 0;
    double lo[kMax], hi[kMax];
  };
  // A shadow triangle lying wholly at `distance` or farther from the light, within the angles
  // [lo, hi] (radians, hi - lo < pi), shows only outside the umbrae of the layer's closed
  // casters that lie wholly nearer: true with those angles in `open` (none when it is hidden
  // wholly), false when no such umbra reaches into the range or the open angles are too many
  // (draw it whole). Each umbra is narrowed by a quarter of a buffer pixel, so that what is cut
  // away lies well inside it.
  static bool Open(double distance, double lo, double hi, OpenRanges& open);
};
