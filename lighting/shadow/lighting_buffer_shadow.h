#pragma once
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/rect.h"
#include "engine/core/vector.h"
#include "lighting/geometry/pair2d.h"
#include "lighting/geometry/polygon2d.h"
#include "lighting/geometry/vector2d.h"

namespace engine {
class Material;
class Sprite;
}  // namespace engine

class LightingBuffer2D;
class BufferShadowRenderer;

// Soft shadows of light-blocking polygons inside a light buffer. Every edge casts a hard fill
// (black, sampling the centre texel of a solid mask sprite) and, with the penumbra on, two
// wedges at its ends (white, sampling the penumbra sprite) that fade the border out.
//
// Geometry is computed in light space (the light's centre at the origin) in double precision;
// each caster vertex v maps to offset + v * scale. The tables below are prepared once per
// buffer redraw; the points are process-wide scratch, overwritten for every edge, so the pass
// is not re-entrant (one buffer is drawn at a time).
class LightingBufferShadow {
 public:
  // Texture rectangle of the fill sprite on the atlas page: after Calculate, x and y are its
  // centre, width and height its extent. The fill texture coordinate is Max2DMatrix::c_x, c_y.
  class FillTable {
   public:
    engine::Rect uvRect;
    bool highQuality = true;  // three-triangle fill (commonSettings.drawHighQualityShadows)
    void Calculate();

    using SpriteSource = engine::Sprite* (*)();
    explicit FillTable(SpriteSource source) : source_(source) {}

   private:
    SpriteSource source_;
  };

  // Texture rectangle of the penumbra sprite on the atlas page, as edges: x left, y bottom,
  // width right, height top, each pulled in by 1 / (atlasSize / 2).
  class PenumbraTable {
   public:
    engine::Rect uvRect;
    engine::Ref<engine::Sprite> sprite;  // the atlas copy used by the last Calculate (owned by the atlas)
    void Calculate();
  };

  class Setup {
   public:
    // penumbra, drawAbove and the visible square for the buffer's light.
    static void Calculate(const LightingBuffer2D& buffer);
  };

  static FillTable FillWhite;  // the atlas white-mask sprite: the immediate pass
  static FillTable FillBlack;  // the atlas black-mask sprite: the mesh-building pass
  static PenumbraTable Penumbra;

  // Scratch points of the edge being drawn (light space).
  static Vector2D vA, pA, vB, pB, vC, vD, mA;
  // Minus the current offset: the light's position in the casters' own coordinates.
  static Vector2D inverseOffset;
  static bool penumbra;   // draw the penumbra wedges
  static bool drawAbove;  // skip a polygon that contains the light
  // Leave out what cannot show: for a closed convex outline with the light outside it, the
  // fills of the edges facing away from the light and every wedge that lies wholly inside the
  // outline's own hard shadow (their pixels end black whatever is drawn there). Exact for the
  // buffer square of half size visibleHalfSize (light space) with visiblePixels pixels a side;
  // on for a light-buffer redraw, off otherwise (the pass then emits every edge in full).
  static bool skipHidden;
  static double visibleHalfSize;
  static int visiblePixels;
  // Where the light's sprite is black, multiplying it over the buffer leaves every pixel black
  // whatever the shadows drew there. With darkBeyond > 0 (light space: the sprite is black at
  // every point farther from the light, its texture filtering and a buffer pixel included), a
  // light-buffer redraw cuts each shadow triangle to the octagon |x| + |y| <= darkBeyond * sqrt 2
  // (the buffer's square cuts the rest): the fills and wedges in the buffer's corners are not
  // drawn. 0 (none found, a turned light, or clipToDark off) draws them whole.
  static double darkBeyond;
  static bool clipToDark;  // on; off draws every triangle whole (comparisons)
  // Hold the shadows back (HoldShadows) and draw them at once (ReleaseShadows): first all
  // fills, opaque and untextured, marking their pixels, then all wedges on the pixels no fill
  // marked. A fill writes opaque black over whatever is there and a wedge only darkens (the
  // full-scale atlas keeps the penumbra's colour black), so a pixel any fill covers ends black
  // either way and the others see the same wedges in the same order: the picture does not
  // change, the fills skip the texture and the blending, and no wedge is shaded where a fill
  // lies (on a target without a depth buffer the wedges are drawn whole).
  static void HoldShadows();
  static bool ShadowsHeld();
  // Draws the held shadows, if any, into the current target (the wedges with `wedgeMaterial`,
  // whose texture holds the penumbra rectangle) and stops holding. Call it outside a batch.
  static void ReleaseShadows(const engine::Material& wedgeMaterial);
  // A light sprite that goes down first (LightingSourceTexture::DrawFirst) may wait for the
  // first release, which lays it down between the fills and the wedges on the pixels the fills
  // left: the pixels in the fills are not drawn twice. The buffer needs a depth buffer for its
  // marks, and nothing but held shadows may be drawn into it before the release.
  // DrawWaitingSprite lays it down now if it still waits (nothing was held).
  static void SpriteWaits(LightingBuffer2D& buffer);
  static void DrawWaitingSprite();
  static bool markFills;  // on; off draws the wedges and the sprite over the fills (comparisons)
  // The penumbra rectangle's edges, copied at the start of each pass.
  static float uvRectX, uvRectY, uvRectWidth, uvRectHeight;

  // Emits the shadow of every polygon into the open immediate triangle batch (pass 0 of the
  // atlas material): per polygon all wedges first (colour white), then all fills (colour
  // black). Entry i of polygonPairs is the edge list of polygon i; the walk stops at the
  // shorter of the two lists. lightSizeSquared is the projection distance (lightSize * sqrt 2).
  static void Draw(const LightingBuffer2D& buffer, const Polygon2DPtrList& polygons,
                   const std::vector<Pair2DList>& polygonPairs, float lightSizeSquared, float z, const Vector2D& offset,
                   engine::Vector2 scale);

  // The same shadow appended to a shadow mesh: 12 unshared vertices per edge (wedges, then the
  // standard fill), no vertex colours, z 0. z is accepted and not used.
  class LWRP {
   public:
    static void Draw(const LightingBuffer2D& buffer, const Polygon2DPtrList& polygons,
                     const std::vector<Pair2DList>& polygonPairs, float z, const Vector2D& offset,
                     engine::Vector2 scale, BufferShadowRenderer& shadowRenderer);
  };
};
