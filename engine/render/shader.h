#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/matrix4x4.h"
#include "engine/core/object.h"

namespace engine {

// How a shader's output meets what the target holds.
enum class BlendMode {
  Opaque,          // replaces the destination
  Premultiplied,   // out + dst × (1 − out.a); the shader premultiplies its colour
  Alpha,           // out × out.a + dst × (1 − out.a)
  Additive,        // out × out.a + dst
  Multiply,        // dst × out
  MultiplyDouble,  // dst × out + out × dst, so an output of t/2 multiplies by t up to 2 on 8-bit targets
};

// A built-in GLSL program found by name. Every program reads the same vertex stream
// (position, texture coordinate, colour) and the properties "_MainTex", "_Color" and "_TintColor".
//
// Built-in names:
//   "Sprites/Default"                          texture × vertex colour × "_Color", alpha blended
//   "Sprites/Opaque"                           the same, replacing the destination (opaque pictures only)
//   "Legacy Shaders/Particles/Additive"        2 × "_TintColor" × vertex colour × texture, added
//   "Legacy Shaders/Particles/Multiply"        destination × (texture × vertex colour, faded to white by its alpha)
//   "Legacy Shaders/Particles/Alpha Blended"   2 × "_TintColor" × vertex colour × texture, alpha blended
//   "Diziva2D/Multiply HDR"                    destination × texture × vertex colour, texture values above 1 kept
//   "Diziva2D/SpriteWhite", "Diziva2D/SpriteBlack"  the texture's shape (alpha × vertex alpha) in plain white / black
//   "Hidden/BlitCopy"                          texture copied as it is (Graphics::Blit)
//   "Hidden/MultiplyOverWhite"                 what the particle multiply leaves over white, written opaque
//   "Hidden/MultiplyPixelByPixel"              destination × the texel under each fragment (a texture of the
//                                              target's size, point-sampled), whatever the texture coordinates
//   "Hidden/CopyPixelByPixel"                  the same texel written as it is
// "_Color" defaults to white and "_TintColor" to (0.5, 0.5, 0.5, 0.5).
class Shader : public Object {
 public:
  // The built-in shader of that name; none, with an error line, for an unknown name.
  static const Shader* Find(std::string_view name);
  // The same look-up without the error line (callers that report a missing shader themselves).
  static const Shader* TryFind(std::string_view name);

  BlendMode blend() const { return blend_; }
  // The default value of a colour property when a material has not set it.
  Color DefaultColor(std::string_view property) const;
  // The GL program, compiled on first use in the current context; 0 without a context or on failure.
  unsigned program() const;
  // Uniform locations of the program (valid after program()).
  int mvpLocation() const { return mvp_; }
  int colorLocation() const { return color_; }
  int tintLocation() const { return tint_; }
  // Sets the uniforms of the program (in use, valid after program()) that differ from the values it holds.
  void SetUniforms(const Matrix4x4& mvp, const Color& color, const Color& tint) const;

  Shader(std::string name, std::string fragmentBody, BlendMode blend);

 private:
  std::string fragmentBody_;
  BlendMode blend_;
  mutable unsigned program_ = 0;
  mutable unsigned generation_ = 0;
  mutable bool failed_ = false;
  mutable int mvp_ = -1, color_ = -1, tint_ = -1;
  // The values the program holds (GL keeps uniforms per program); unknown after linking.
  mutable bool uniformsKnown_ = false;
  mutable float heldMvp_[16] = {};
  mutable Color heldColor_, heldTint_;
};

}  // namespace engine
