#pragma once

class LightingBuffer2D;

// How one light-buffer redraw is drawn: which of the fast paths it takes, decided once for the
// light before anything is drawn. Each fast path leaves out work that changes no pixel of the
// buffer (to rounding); the plain plan takes none of them and draws every pass as the drawing
// order reads. The passes read the plan of the redraw under way (Current); outside a redraw,
// and for every light while Lighting2D::plainLightBuffers is set, that is the plain plan.
struct LightingBufferPlan {
  // When the light sprite goes down.
  enum class Sprite {
    Last,        // multiplied over the shadows and masks at the end (the plain order)
    First,       // opaque, before anything else: every shadow after it only darkens
    AfterFills,  // opaque, at the first release of held shadows, between their fills and their
                 // wedges, on the pixels the fills left (or at the end if nothing was held)
    Drawn,       // laid down already in this redraw
  };

  // Leave out colliders lying wholly beside the buffer's square (LightingCollider2D::Reaches):
  // their shadows fall away from it.
  bool skipOutside = false;
  // Leave out what a closed convex outline's own hard shadow hides: the fills of its edges
  // facing away from the light and the wedges lying wholly in that shadow.
  bool skipHidden = false;
  // The default order holds a layer's shadows back and draws them at once, all fills first,
  // opaque (LightingBufferShadow::HoldShadows): only while a wedge only darkens.
  bool holdShadows = false;
  // The held fills mark their pixels, and the wedges (and a waiting sprite) skip those pixels.
  bool markFills = false;
  // Leave out casters lying wholly in the umbra of nearer casters of the layer, and cut held
  // pieces to the angles no such umbra covers (ShadowOcclusion).
  bool cutOccluded = false;
  // Above 0: cut every shadow triangle to the octagon outside which the light sprite is black,
  // this far from the light in light space (LightingBufferShadow::DarkBeyond).
  double darkBeyond = 0;
  Sprite sprite = Sprite::Last;

  // The plan for the buffer's light as the scene stands; the plain one without a light.
  static LightingBufferPlan For(LightingBuffer2D& buffer);
  // The plan of the redraw under way (the sprite turns Drawn once it is laid down).
  static LightingBufferPlan& Current();

  // Makes a plan current for one redraw; the plain plan is current again after.
  class Scope {
   public:
    explicit Scope(const LightingBufferPlan& plan) { Current() = plan; }
    ~Scope() { Current() = LightingBufferPlan{}; }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
  };
};
