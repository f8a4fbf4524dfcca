#include "tools/assetgen/backgrounds.h"

#include "tools/assetgen/output.h"
#include "tools/assetgen/paint.h"
#include "tools/assetgen/palette.h"

namespace assetgen {

namespace {

using namespace palette;

constexpr int kWidth = 1920, kHeight = 1080;

// Shared base: night gradient, faint cloud, vignette, and warm / cool goal ends.
Rgba FieldBase(float px, float py, unsigned seed, float cloudAmount) {
    float nx = px / kWidth, ny = py / kHeight;
    Rgba c = Mix(kNightMid, kNight, Smoothstep(0.0f, 1.0f, ny * 0.8f + 0.1f));
    float cloud = Fbm(px / 420.0f, py / 420.0f, 5, seed);
    c = Mix(c, kNightLight, Smoothstep(0.45f, 0.85f, cloud) * cloudAmount);
    float warm = std::exp(-std::pow(nx / 0.16f, 2.0f));
    float cool = std::exp(-std::pow((1 - nx) / 0.16f, 2.0f));
    c = Mix(c, Hex(0x3A1E4A), warm * 0.55f);
    c = Mix(c, Hex(0x12385E), cool * 0.55f);
    float vx = nx - 0.5f, vy = (ny - 0.5f) * 0.8f;
    float vignette = Smoothstep(0.35f, 0.8f, Length(vx, vy));
    return Mix(c, kNightDeep, vignette * 0.75f);
}

// Thin glowing line of given colour at distance d (pixels) from its centre line.
void Line(Image& image, int x, int y, float d, float width, Rgba colour, float strength) {
    float core = Coverage(std::abs(d) - width * 0.5f);
    image.Over(x, y, colour, strength * (core + 0.35f * Halo(std::abs(d) - width * 0.5f, 14)));
}

// Court: fine grid, dashed centre line, centre circle and goal arcs.
Image Court() {
    Image image(kWidth, kHeight);
    const float cx = kWidth * 0.5f, cy = kHeight * 0.5f;
    ForAllPixels(image, [&](int x, int y, float px, float py) {
        image.Set(x, y, FieldBase(px, py, 11, 0.55f));
        const float cell = 60;
        float gx = std::abs(std::fmod(px, cell) - cell * 0.5f) - cell * 0.5f;
        float gy = std::abs(std::fmod(py, cell) - cell * 0.5f) - cell * 0.5f;
        float grid = std::max(Coverage(std::abs(gx) - 0.6f), Coverage(std::abs(gy) - 0.6f));
        image.Over(x, y, kLine, 0.06f * grid);
        // Dashes along the centre line.
        float dash = std::fmod(py + 18, 72.0f) - 36;
        float dashD = RoundBoxSdf(px, dash, cx, 0, 3, 20, 3);
        image.Over(x, y, Hex(0xB8C6FF), 0.55f * Coverage(dashD) + 0.18f * Halo(dashD, 18));
        Line(image, x, y, CircleSdf(px, py, cx, cy, 170), 3, Hex(0x8FA3FF), 0.45f);
        image.Over(x, y, Hex(0xB8C6FF), 0.5f * Coverage(CircleSdf(px, py, cx, cy, 8)));
        Line(image, x, y, CircleSdf(px, py, -60, cy, 300), 3, kWarm, 0.35f);
        Line(image, x, y, CircleSdf(px, py, kWidth + 60.0f, cy, 300), 3, kCool, 0.35f);
        Line(image, x, y, py - 34, 2, kLine, 0.3f);
        Line(image, x, y, py - (kHeight - 34), 2, kLine, 0.3f);
    });
    return image;
}

// Nebula: drifting violet and teal clouds, star dust and a soft centre seam.
Image Nebula() {
    Image image(kWidth, kHeight);
    const float cx = kWidth * 0.5f;
    ForAllPixels(image, [&](int x, int y, float px, float py) {
        image.Set(x, y, FieldBase(px, py, 23, 0.35f));
        float n1 = Fbm(px / 520.0f + 3, py / 360.0f, 6, 31);
        float n2 = Fbm(px / 300.0f, py / 480.0f + 7, 6, 47);
        image.Over(x, y, Hex(0x5A3AA8), 0.45f * Smoothstep(0.5f, 0.85f, n1));
        image.Over(x, y, Hex(0x1F6E9A), 0.35f * Smoothstep(0.55f, 0.9f, n2));
        // Sparse stars: one lattice cell in many carries a small soft dot.
        const float cell = 23;
        float sx = std::floor(px / cell), sy = std::floor(py / cell);
        float pick = ValueNoise(sx + 0.5f, sy + 0.5f, 77);
        if (pick > 0.9f) {
            float ox = ValueNoise(sx * 3 + 0.5f, sy * 3 + 0.5f, 78) * cell;
            float oy = ValueNoise(sx * 5 + 0.5f, sy * 5 + 0.5f, 79) * cell;
            float d = Length(px - (sx * cell + ox), py - (sy * cell + oy));
            float size = 0.6f + (pick - 0.9f) * 14;
            image.Over(x, y, Hex(0xDDE6FF), 0.8f * std::exp(-d * d / (size * size)));
        }
        float seam = std::abs(px - cx);
        image.Over(x, y, Hex(0x9FB0FF), 0.22f * Halo(seam - 1.5f, 26) + 0.3f * Coverage(seam - 1.5f));
    });
    return image;
}

}  // namespace

bool WriteBackgrounds(const std::string& root) {
    const SpriteInfo info{100};
    bool ok = WriteSprite(root, "Sprites/background_0", Court(), info);
    ok &= WriteSprite(root, "Sprites/background_1", Nebula(), info);
    return ok;
}

}  // namespace assetgen
