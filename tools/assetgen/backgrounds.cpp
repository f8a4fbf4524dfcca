/*
 * Paints two 1920 × 1080 backgrounds pixel by pixel and writes them as sprites. Both start from
 * the same base colour, which overwrites the pixel, and then blend their layers over it, so the
 * order of the calls decides what lies on top. Shapes are given as signed distances, negative
 * inside, that are turned into soft edges and glows. The noise and star positions come from fixed
 * seeds.
 */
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
    // Falls to about 0.37 at 0.16 of the width, 307 pixels from the left edge; the cool end
    // mirrors it from the right.
    float warm = std::exp(-std::pow(nx / 0.16f, 2.0f));
    float cool = std::exp(-std::pow((1 - nx) / 0.16f, 2.0f));
    c = Mix(c, Hex(0x3A1E4A), warm * 0.55f);
    c = Mix(c, Hex(0x12385E), cool * 0.55f);
    // Scaling the vertical offset makes the darkening an ellipse: the distance is 0.4 at the
    // middle of the top edge, 0.5 at the sides and 0.64 in the corners.
    float vx = nx - 0.5f, vy = (ny - 0.5f) * 0.8f;
    float vignette = Smoothstep(0.35f, 0.8f, Length(vx, vy));
    return Mix(c, kNightDeep, vignette * 0.75f);
}

// Thin glowing line of given colour at distance d (pixels) from its centre line.
void Line(Image& image, int x, int y, float d, float width, Rgba colour, float strength) {
    // The absolute value turns a filled shape's distance into its outline, with half the width on
    // either side.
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
        // Zero on a grid line and -30 in the middle of a cell: px = 60 gives |0 - 30| - 30 = 0, px
        // = 90 gives |30 - 30| - 30 = -30. The absolute value below is then the distance to the
        // nearest line.
        float gx = std::abs(std::fmod(px, cell) - cell * 0.5f) - cell * 0.5f;
        float gy = std::abs(std::fmod(py, cell) - cell * 0.5f) - cell * 0.5f;
        float grid = std::max(Coverage(std::abs(gx) - 0.6f), Coverage(std::abs(gy) - 0.6f));
        image.Over(x, y, kLine, 0.06f * grid);
        // Dashes along the centre line.
        float dash = std::fmod(py - cy + 72 * 100, 72.0f) - 36;
        float dashD = RoundBoxSdf(px, dash, cx, 0, 3, 20, 3);
        image.Over(x, y, Hex(0xB8C6FF), 0.55f * Coverage(dashD) + 0.18f * Halo(dashD, 18));
        Line(image, x, y, CircleSdf(px, py, cx, cy, 170), 3, Hex(0x8FA3FF), 0.45f);
        image.Over(x, y, Hex(0xB8C6FF), 0.5f * Coverage(CircleSdf(px, py, cx, cy, 8)));
        // The centre lies 60 pixels outside the picture, so an arc of radius 300 reaches 240
        // pixels into the field.
        Line(image, x, y, CircleSdf(px, py, -60, cy, 300), 3, kWarm, 0.35f);
        Line(image, x, y, CircleSdf(px, py, kWidth + 60.0f, cy, 300), 3, kCool, 0.35f);
        Line(image, x, y, py - 34, 2, kLine, 0.3f);
        Line(image, x, y, py - (kHeight - 34), 2, kLine, 0.3f);
    });
    return image;
}

// Fractal noise whose coordinates are pushed around by two other noise fields, which
// turns the lattice's blobs into swirling, cloud-like wisps.
float Warped(float x, float y, unsigned seed) {
    float qx = Fbm(x, y, 4, seed), qy = Fbm(x + 5.2f, y + 1.3f, 4, seed + 7);
    return Fbm(x + 2.8f * qx, y + 2.8f * qy, 6, seed + 13);
}

// A soft star in one lattice cell out of many, brighter ones with a faint cross glint.
float Star(float px, float py, float cell, unsigned seed) {
    int sx = static_cast<int>(std::floor(px / cell)), sy = static_cast<int>(std::floor(py / cell));
    float pick = Hash01(sx, sy, seed);
    // Cells that draw less than 0.9 stay empty; the rest of the range also sets the size, from 0.7
    // up to 1.9 at a pick of 1.
    if (pick < 0.9f) return 0;
    // Keeps the centre 3 pixels off the cell's sides. Only the pixel's own cell is looked at, so
    // light reaching past a side is cut there.
    float ox = sx * cell + 3 + Hash01(sx, sy, seed + 1) * (cell - 6);
    float oy = sy * cell + 3 + Hash01(sx, sy, seed + 2) * (cell - 6);
    float dx = px - ox, dy = py - oy;
    float size = 0.7f + (pick - 0.9f) * 12;
    float dot = std::exp(-(dx * dx + dy * dy) / (size * size));
    float glint = pick > 0.985f ? 0.35f * (std::exp(-std::abs(dy) * 1.5f) * std::exp(-std::abs(dx) / 7) +
                                           std::exp(-std::abs(dx) * 1.5f) * std::exp(-std::abs(dy) / 7))
                                : 0.0f;
    return std::min(1.0f, dot + glint) * (0.4f + 0.6f * Hash01(sx, sy, seed + 3));
}

// Nebula: swirling violet and teal clouds, star dust, out-of-focus motes, centre seam.
Image Nebula() {
    Image image(kWidth, kHeight);
    const float cx = kWidth * 0.5f;
    struct Mote {
        float x, y, r, a;
    };
    // Placed once before the pixel loop, since every pixel must see the same motes.
    Mote motes[14];
    for (int i = 0; i < 14; ++i)
        motes[i] = {Hash01(i, 1, 91) * kWidth, Hash01(i, 2, 91) * kHeight,
                    30 + Hash01(i, 3, 91) * 80, 0.025f + Hash01(i, 4, 91) * 0.045f};
    ForAllPixels(image, [&](int x, int y, float px, float py) {
        image.Set(x, y, FieldBase(px, py, 23, 0.2f));
        float violet = Warped(px / 640.0f, py / 640.0f, 31);
        float teal = Warped(px / 520.0f + 9, py / 520.0f + 4, 57);
        image.Over(x, y, Hex(0x5B3BB0), 0.55f * Smoothstep(0.45f, 0.8f, violet));
        image.Over(x, y, Hex(0x1C7AA6), 0.4f * Smoothstep(0.5f, 0.85f, teal));
        image.Over(x, y, Hex(0xB07CFF), 0.12f * Smoothstep(0.7f, 0.9f, violet));
        for (const Mote& m : motes) {
            float d = CircleSdf(px, py, m.x, m.y, m.r);
            // Dividing the distance by 6 widens the soft edge, and the last factor dims the middle
            // to 0.6 of the rim, like an out-of-focus spot.
            image.Over(x, y, Hex(0xA8B8FF), m.a * Coverage(d / 6) * (0.6f + 0.4f * Smoothstep(-m.r, 0, d)));
        }
        image.Over(x, y, Hex(0xE6ECFF), Star(px, py, 26, 77));
        float seam = std::abs(px - cx);
        image.Over(x, y, Hex(0x9FB0FF), 0.22f * Halo(seam - 1.5f, 26) + 0.3f * Coverage(seam - 1.5f));
    });
    return image;
}

}  // namespace

bool WriteBackgrounds(const std::string& root) {
    // At 100 pixels per unit the pictures cover 19.2 × 10.8 units.
    const SpriteInfo info{100};
    bool ok = WriteSprite(root, "Sprites/background_0", Court(), info);
    // The second picture is written even if the first failed; the result is true only if both
    // succeeded.
    ok &= WriteSprite(root, "Sprites/background_1", Nebula(), info);
    return ok;
}

}  // namespace assetgen
