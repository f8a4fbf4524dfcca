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
  // The buffer's square as the pass sees it: half its side in light space, and its pixels a
  // side (set by Setup). What the redraw's plan lets the pass leave out (LightingBufferPlan)
  // is exact for this square.
  static double visibleHalfSize;
  static int visiblePixels;
  // The light-space radius beyond which the buffer's light sprite is black, its texture
  // filtering and a buffer pixel included (0: none found, or a turned light): multiplying the
  // sprite over the buffer leaves every pixel farther out black whatever the shadows drew there,
  // so shadow triangles may be cut to the octagon |x| + |y| <= radius * sqrt 2.
  static double DarkBeyond(const LightingBuffer2D& buffer);
  // Holding the shadows back (HoldShadows, when the redraw's plan holds them) and drawing them
  // at once (ReleaseFills, then ReleaseWedges): first all fills, opaque and untextured, marking
  // their pixels when the plan marks them, then all wedges on the pixels no fill marked. A fill
  // writes opaque black over whatever is there and a held wedge only darkens (the plan holds
  // only while the penumbra keeps its black), so a pixel any fill covers ends black either way
  // and the others see the same wedges in the same order: the picture does not change, the
  // fills skip the texture and the blending, and no wedge is shaded where a fill lies (on a
  // target without a depth buffer the wedges are drawn whole).
  static void HoldShadows();
  static bool ShadowsHeld();
  // Stops holding; what is held stays for ReleaseFills and ReleaseWedges.
  static void StopHolding();
  // Both outside a batch. ReleaseFills stops holding and draws the held fills; whatever is
  // drawn after it, until ReleaseWedges, lands only on the pixels no fill marked. ReleaseWedges
  // draws the held wedges there (with `wedgeMaterial`, whose texture holds the penumbra
  // rectangle), lets later passes land anywhere again and empties the held store.
  static void ReleaseFills();
  static void ReleaseWedges(const engine::Material& wedgeMaterial);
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
