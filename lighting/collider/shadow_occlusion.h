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
  // Finds the hidden casters of the layer for the buffer's light; until End, IsHidden answers
  // for them.
  static void Begin(const LightingBuffer2D& buffer, int layerID);
  static void End();
  static bool IsHidden(const LightingCollider2D& id);
};
