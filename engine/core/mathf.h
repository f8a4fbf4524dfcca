/*
 * Stateless float helpers for clamping, blending, stepping and angles, with the factors for
 * converting between degrees and radians.
 */
#pragma once
#include <algorithm>
#include <cmath>

namespace engine {

// Single-precision helpers used across the engine.
struct Mathf {
  static constexpr float PI = 3.14159265358979f;
  static constexpr float Deg2Rad = 0.017453292f;
  static constexpr float Rad2Deg = 57.29578f;

  static float Clamp(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }
  static float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
  static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
  static float MoveTowards(float current, float target, float maxDelta) {
    // Lands on the target instead of overshooting: from 9 to 10 with a step of 3 gives 10, from 0
    // gives 3.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
  }
  static float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
  // Wraps an angle in degrees into [0, 360).
  static float Repeat360(float degrees) {
    float r = std::fmod(degrees, 360.0f);
    if (r < 0.0f) r += 360.0f;
    // A tiny negative such as -0.000001 rounds to exactly 360 after the addition, which the range
    // excludes.
    return r >= 360.0f ? 0.0f : r;
  }
};

}  // namespace engine
