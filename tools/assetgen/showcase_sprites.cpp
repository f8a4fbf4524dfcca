#include "tools/assetgen/showcase_sprites.h"

#include <cmath>

#include "tools/assetgen/dungeon_tiles.h"
#include "tools/assetgen/output.h"
#include "tools/assetgen/paint.h"

namespace assetgen {

namespace {

constexpr float kPi = 3.14159265f;

// A small cold flame: a white core in a blue halo.
Image Wisp() {
    Image image(96, 96);
    ForAllPixels(image, [&](int x, int y, float px, float py) {
        float d = CircleSdf(px, py, 48, 48, 10);
        image.Over(x, y, Hex(0x5C8CFF), 0.8f * Halo(d, 26));
        image.Over(x, y, Mix(Hex(0xFFFFFF), Hex(0xA8C8FF), Smoothstep(-10, 0, d)), Coverage(d));
    });
    return image;
}

// A rune circle as light: rings, ticks and six glyph strokes in white on black (it adds light
// where it is bright), softened so that it reads as a glow.
Image Rune() {
    Image image(256, 256, Hex(0x000000));
    const float c = 128;
    ForAllPixels(image, [&](int x, int y, float px, float py) {
        float r = Length(px - c, py - c), angle = std::atan2(py - c, px - c);
        float outer = std::abs(r - 112) - 2.5f;
        float inner = std::abs(r - 84) - 1.8f;
        float ticks = std::max(std::abs(r - 98) - 7, std::abs(std::fmod(angle * 12 / kPi + 100.5f, 1.0f) - 0.5f) * 30 - 1.5f);
        float glyphs = 1e9f;
        for (int i = 0; i < 6; ++i) {
            float a = i * kPi / 3, b = a + kPi / 3;
            Vec p{c + 84 * std::cos(a), c + 84 * std::sin(a)}, q{c + 84 * std::cos(b + kPi / 3), c + 84 * std::sin(b + kPi / 3)};
            glyphs = std::min(glyphs, CapsuleSdf(px, py, p, q, 1.6f));
        }
        float d = std::min(std::min(outer, inner), std::min(ticks, glyphs));
        float glow = Coverage(d) + 0.45f * Halo(d, 10) * (d > 0);
        image.Over(x, y, Hex(0x9FD8FF), std::min(glow, 1.0f) * (1 - Smoothstep(118, 128, r)));
    });
    return image;
}

}  // namespace

bool WriteShowcaseSprites(const std::string& root) {
    // The crate's body is 0.72 units at 64 pixels per unit, like the map's cells.
    bool ok = WriteSprite(root, "Sprites/showcase_crate", dungeon::CrateSprite(52, 46), {64});
    ok &= WriteSprite(root, "Sprites/showcase_wisp", Wisp(), {160});
    ok &= WriteSprite(root, "Sprites/showcase_rune", Rune(), {64});
    return ok;
}

}  // namespace assetgen
