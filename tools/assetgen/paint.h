#pragma once
#include <algorithm>
#include <cmath>

#include "tools/assetgen/image.h"

// Shapes as signed distances in pixels (negative inside) and painting through them.
// Every edge is anti-aliased over one pixel; glows fall off smoothly with distance.
namespace assetgen {

struct Vec {
    float x = 0, y = 0;
};

float Length(float x, float y);
float Smoothstep(float e0, float e1, float x);

float CircleSdf(float px, float py, float cx, float cy, float r);
// Box centred at (cx, cy) with half-extents (hw, hh) and corner radius r.
float RoundBoxSdf(float px, float py, float cx, float cy, float hw, float hh, float r);
// Segment a-b thickened by r.
float CapsuleSdf(float px, float py, Vec a, Vec b, float r);

// Coverage of a pixel by a shape whose distance at the pixel centre is d.
inline float Coverage(float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); }
// Soft halo outside a shape: 1 at the edge, fading to 0 over about `radius` pixels.
inline float Halo(float d, float radius) {
    float t = std::max(d, 0.0f) / radius;
    return std::exp(-t * t * 2.5f);
}

// Visits every pixel centre inside the box [x0, x1) x [y0, y1), clipped to the image.
template <class F>
void ForPixels(Image& image, int x0, int y0, int x1, int y1, F&& f) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, image.width());
    y1 = std::min(y1, image.height());
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) f(x, y, x + 0.5f, y + 0.5f);
}

template <class F>
void ForAllPixels(Image& image, F&& f) {
    ForPixels(image, 0, 0, image.width(), image.height(), f);
}

// Repeatable pseudo-random value in 0..1 for an integer lattice point.
float Hash01(int x, int y, unsigned seed);
// Smooth value noise in 0..1 (own lattice hash), and its fractal sum.
float ValueNoise(float x, float y, unsigned seed);
float Fbm(float x, float y, int octaves, unsigned seed);

}  // namespace assetgen
