/*
 * Two plain RGBA value types, one of floats with arithmetic and one of bytes. The operators treat
 * alpha like the other channels and do not clamp, so results may leave [0, 1].
 */
#pragma once

namespace engine {

// Linear RGBA in [0, 1] (HDR values may exceed 1).
struct Color {
  float r = 0, g = 0, b = 0, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  // Fades alpha as well: white() * 0.5f is (0.5, 0.5, 0.5, 0.5), not an opaque grey.
  constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  constexpr Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  constexpr bool operator==(const Color&) const = default;
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
};

// 8-bit RGBA, as stored in textures.
struct Color32 {
  unsigned char r = 0, g = 0, b = 0, a = 255;
  constexpr bool operator==(const Color32&) const = default;
};

}  // namespace engine
