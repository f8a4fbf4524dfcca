/*
 * Keeps pictures as premultiplied float pixels and turns them into 8-bit PNG files and small JSON
 * side-cars. Painting goes through Over, which blends directly in premultiplied form, while Get
 * and Set convert at the border between straight and stored colour. WritePng reads the pixels back
 * through Get, takes replacement colours for invisible ones from BledColours, adds optional noise
 * and rounds to bytes. Both writers report a failure on stderr and return false.
 */
#include "tools/assetgen/image.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>

namespace assetgen {

// t is not clamped: values outside 0..1 extrapolate beyond x or y.
Rgba Mix(const Rgba& x, const Rgba& y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
            x.a + (y.a - x.a) * t};
}

Rgba WithAlpha(const Rgba& c, float a) { return {c.r, c.g, c.b, a}; }

Rgba Scaled(const Rgba& c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// Bits above the low 24 are ignored. For 0xFF6A2C the result is r = 255/255 = 1, g = 106/255 =
// 0.416, b = 44/255 = 0.173.
Rgba Hex(unsigned rgb, float a) {
    return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, a};
}

Image::Image(int width, int height, Rgba fill)
    : width_(width), height_(height),
      pixels_(static_cast<size_t>(width) * height,
              Rgba{fill.r * fill.a, fill.g * fill.a, fill.b * fill.a, fill.a}) {}

// x and y must lie inside the image, here and in Set; neither checks. Zero alpha returns early
// because the division that undoes the premultiplying would fail.
Rgba Image::Get(int x, int y) const {
    const Rgba& p = pixels_[static_cast<size_t>(y) * width_ + x];
    if (p.a <= 0) return {p.r, p.g, p.b, 0};
    return {p.r / p.a, p.g / p.a, p.b / p.a, p.a};
}

void Image::Set(int x, int y, const Rgba& c) {
    pixels_[static_cast<size_t>(y) * width_ + x] = {c.r * c.a, c.g * c.a, c.b * c.a, c.a};
}

// Pixels outside the image are ignored, so shapes may overhang its edges. Half-transparent red at
// coverage 0.5 gives a = 0.25; over opaque black that leaves r = 0.25 and alpha 0.25 + 0.75 = 1.
void Image::Over(int x, int y, const Rgba& c, float coverage) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    float a = std::clamp(c.a * coverage, 0.0f, 1.0f);
    if (a <= 0) return;
    Rgba& p = pixels_[static_cast<size_t>(y) * width_ + x];
    p.r = c.r * a + p.r * (1 - a);
    p.g = c.g * a + p.g * (1 - a);
    p.b = c.b * a + p.b * (1 - a);
    p.a = a + p.a * (1 - a);
}

// Visible pixels keep their own straight colour, which then grows outwards by one pixel per pass,
// diagonals included. Pixels more than eight steps from a visible one stay at the default black.
// The alpha in the result carries no meaning; the caller replaces it.
std::vector<Rgba> Image::BledColours() const {
    constexpr float kVisible = 1.0f / 512;
    std::vector<Rgba> colour(pixels_.size());
    std::vector<char> known(pixels_.size());
    for (size_t i = 0; i < pixels_.size(); ++i) {
        known[i] = pixels_[i].a > kVisible;
        if (known[i]) {
            const Rgba& p = pixels_[i];
            colour[i] = {p.r / p.a, p.g / p.a, p.b / p.a, 1};
        }
    }
    for (int pass = 0; pass < 8; ++pass) {
        // Pixels filled during this pass are marked only in the copy, so they become sources in
        // the next pass. Otherwise colour would smear along the scan direction.
        std::vector<char> next = known;
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) {
                size_t i = static_cast<size_t>(y) * width_ + x;
                if (known[i]) continue;
                Rgba sum{0, 0, 0, 0};
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= width_ || ny >= height_) continue;
                        size_t j = static_cast<size_t>(ny) * width_ + nx;
                        if (!known[j]) continue;
                        // The alpha slot counts the contributing neighbours and serves as the
                        // divisor of the average.
                        sum = {sum.r + colour[j].r, sum.g + colour[j].g, sum.b + colour[j].b,
                               sum.a + 1};
                    }
                if (sum.a == 0) continue;
                colour[i] = {sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, 1};
                next[i] = 1;
            }
        known.swap(next);
    }
    return colour;
}

namespace {

// Small triangular noise from a pixel hash: the same picture on every build.
float Dither(int x, int y, int channel) {
    // The casts matter: unsigned multiplication wraps by definition, whereas signed overflow would
    // be undefined.
    uint32_t h = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u ^
                 static_cast<uint32_t>(channel) * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    float a = (h & 0xffff) / 65535.0f;
    float b = (h >> 16) / 65535.0f;
    return a + b - 1.0f;  // -1..1, triangular
}

uint8_t ToByte(float v, float noise) {
    // Noise shifts the value by at most half a level: v = 0.5 is 127.5 and rounds to 128, but with
    // noise -1 it becomes 127.
    return static_cast<uint8_t>(std::clamp(std::lround(v * 255.0f + noise * 0.5f), 0L, 255L));
}

}  // namespace

bool Image::WritePng(const std::string& path, bool dither) const {
    std::vector<uint8_t> bytes(static_cast<size_t>(width_) * height_ * 4);
    std::vector<Rgba> bled = BledColours();
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            size_t i = static_cast<size_t>(y) * width_ + x;
            Rgba c = Get(x, y);
            // Same threshold as in BledColours, so a replaced pixel is one that took its colour
            // from neighbours. An alpha of 1/512 is 0.498 of a byte level and would round to 0
            // anyway.
            if (c.a <= 1.0f / 512) c = WithAlpha(bled[i], 0);
            float n[4] = {0, 0, 0, 0};
            if (dither)
                for (int k = 0; k < 4; ++k) n[k] = Dither(x, y, k);
            // Dither never moves a channel that is exactly at an end of its range.
            const float v[4] = {c.r, c.g, c.b, c.a};
            for (int k = 0; k < 4; ++k)
                if (v[k] <= 0 || v[k] >= 1) n[k] = 0;
            uint8_t* out = &bytes[i * 4];
            out[0] = ToByte(c.r, n[0]);
            out[1] = ToByte(c.g, n[1]);
            out[2] = ToByte(c.b, n[2]);
            out[3] = ToByte(c.a, n[3]);
        }
    if (!stbi_write_png(path.c_str(), width_, height_, 4, bytes.data(), width_ * 4)) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

bool WriteSpriteJson(const std::string& path, const SpriteInfo& info) {
    std::ofstream out(path);
    out << "{\"pixelsPerUnit\": " << info.pixelsPerUnit << ", \"pivot\": [" << info.pivotX << ", "
        << info.pivotY << "], \"filter\": \"bilinear\", \"wrap\": \""
        << (info.repeat ? "repeat" : "clamp") << "\"}\n";
    // A failed open leaves the stream in its fail state and turns the output above into a no-op,
    // so testing here catches it.
    if (!out) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace assetgen
