/*
 * Supplies the distance functions and repeatable noise that pictures are painted from. The shape
 * functions reduce to Length and return pixels. The noise is layered: Hash01 gives lattice values,
 * ValueNoise blends four of them, and Fbm sums several scales of that.
 */
#include "tools/assetgen/paint.h"

#include <cstdint>

namespace assetgen {

float Length(float x, float y) { return std::sqrt(x * x + y * y); }

// e0 and e1 must differ. With edges 0 and 1, x = 0.25 gives 0.0625 * 2.5 = 0.156.
float Smoothstep(float e0, float e1, float x) {
    float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

float CircleSdf(float px, float py, float cx, float cy, float r) {
    return Length(px - cx, py - cy) - r;
}

float RoundBoxSdf(float px, float py, float cx, float cy, float hw, float hh, float r) {
    // Measures from a core box shrunk by r, then subtracts r to round the corners; r must not
    // exceed hw or hh.
    float qx = std::abs(px - cx) - (hw - r);
    float qy = std::abs(py - cy) - (hh - r);
    float outside = Length(std::max(qx, 0.0f), std::max(qy, 0.0f));
    float inside = std::min(std::max(qx, qy), 0.0f);
    return outside + inside - r;
}

float CapsuleSdf(float px, float py, Vec a, Vec b, float r) {
    float bax = b.x - a.x, bay = b.y - a.y;
    float pax = px - a.x, pay = py - a.y;
    float len2 = bax * bax + bay * bay;
    // Clamping the projection gives round ends. A segment of zero length becomes a circle around
    // a.
    float h = len2 > 0 ? std::clamp((pax * bax + pay * bay) / len2, 0.0f, 1.0f) : 0.0f;
    return Length(pax - bax * h, pay - bay * h) - r;
}

float Hash01(int x, int y, unsigned seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return (h & 0xffffff) / static_cast<float>(0xffffff);
}

namespace {

float Quintic(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }

}  // namespace

float ValueNoise(float x, float y, unsigned seed) {
    // floor, not a plain cast, keeps cells even below zero: x = -0.25 belongs to cell -1 with
    // fraction 0.75.
    int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    float fx = Quintic(x - ix), fy = Quintic(y - iy);
    auto at = [&](int cx, int cy) { return Hash01(cx, cy, seed); };
    float a = at(ix, iy), b = at(ix + 1, iy), c = at(ix, iy + 1), d = at(ix + 1, iy + 1);
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

float Fbm(float x, float y, int octaves, unsigned seed) {
    float sum = 0, amplitude = 0.5f, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += ValueNoise(x, y, seed + i * 101) * amplitude;
        norm += amplitude;
        // Rotate a little per octave so lattice lines do not stack up.
        float nx = x * 1.6f - y * 1.2f, ny = x * 1.2f + y * 1.6f;
        // The factors rotate and also double the frequency, since 1.6² + 1.2² = 2².
        x = nx;
        y = ny;
        amplitude *= 0.5f;
    }
    // Dividing by the summed amplitudes (0.875 for three octaves) keeps the result in 0..1;
    // octaves must be at least 1.
    return sum / norm;
}

}  // namespace assetgen
