/*
 * Paints the paddles, ball, score markers and wall pixel by pixel and writes each with its
 * settings. A builder starts from a transparent image, takes a signed distance at each pixel
 * centre and lays the glow first, then the body over it. Paddle and Wall share PaintNeon for the
 * tube look, while Ball and Marker shade their own discs. WriteMatchSprites pairs each picture
 * with a scale and collects the results.
 */
#include "tools/assetgen/sprites.h"

#include "tools/assetgen/output.h"
#include "tools/assetgen/paint.h"
#include "tools/assetgen/palette.h"

namespace assetgen {

namespace {

using namespace palette;

// Pixels per world unit: the paddle's body of 56 x 320 pixels becomes 0.28 x 1.6 units, the ball's
// 64 pixels 0.32.
constexpr float kMatchPpu = 200;

struct NeonColours {
    Rgba edge, core, glow;
};

// A glowing tube: saturated at its rim, near white along its axis, with a halo.
// `across` is the pixel's depth into the shape, 0 at the rim and 1 on the axis.
void PaintNeon(Image& image, float d, float across, int x, int y, const NeonColours& c,
               float glowRadius, float glowStrength) {
    // The halo is painted before the body, so that the half-covered rim pixels (d between 0 and
    // 0.5) blend into the glow and not into transparency.
    if (d > 0) image.Over(x, y, c.glow, glowStrength * Halo(d, glowRadius));
    float cover = Coverage(d);
    if (cover <= 0) return;
    float t = std::clamp(across, 0.0f, 1.0f);
    Rgba body = Mix(c.edge, c.core, Smoothstep(0.1f, 1.0f, t));
    // A thin bright line just inside the rim reads as the tube's glass.
    float rim = Smoothstep(-4.0f, -1.5f, d) * (1 - Smoothstep(-1.5f, 0.5f, d));
    // The line peaks at d = -1.5 and is gone at -4 and 0.5; at its peak the colour moves 45%
    // towards the core.
    body = Mix(body, c.core, rim * 0.45f);
    image.Over(x, y, body, cover);
}

Image Paddle(const NeonColours& colours) {
    Image image(96, 384);
    const float cx = 48, cy = 192, hw = 28, hh = 160;
    ForAllPixels(image, [&](int x, int y, float px, float py) {
        // A corner radius equal to the half-width turns the ends into half circles. On the axis d
        // is -28, which makes across 1. The 20 pixels left at each side let the halo fall to about
        // 1% before the image ends.
        float d = RoundBoxSdf(px, py, cx, cy, hw, hh, hw);
        float across = -d / hw;
        PaintNeon(image, d, across, x, y, colours, 16, 0.55f);
    });
    return image;
}

Image Ball() {
    Image image(112, 112);
    const float c = 56, r = 32;
    ForAllPixels(image, [&](int x, int y, float px, float py) {
        float d = CircleSdf(px, py, c, c, r);
        if (d > 0) image.Over(x, y, kBallRim, 0.6f * Halo(d, 20));
        float cover = Coverage(d);
        if (cover <= 0) return;
        // Lit from the upper left: a soft highlight off centre over a golden rim.
        float h = Length(px - (c - 9), py - (c - 10)) / (r * 1.35f);
        // The highlight is centred at (47, 46). The far rim lies about 45.5 pixels from it, beyond
        // the 43.2 that count as h = 1, and so gets the full rim colour.
        Rgba body = Mix(kBallCore, kBallRim, Smoothstep(0.15f, 1.0f, h));
        body = Mix(body, Hex(0xFFE6B0), Smoothstep(-5, 0, d) * 0.5f);
        image.Over(x, y, body, cover);
    });
    return image;
}

Image Marker(bool full) {
    Image image(96, 96);
    const float c = 48, r = 30;
    ForAllPixels(image, [&](int x, int y, float px, float py) {
        float d = CircleSdf(px, py, c, c, r);
        if (!full) {
            // Folds the disc's distance into a band 5 pixels wide just inside its edge: d = -2.5
            // gives -2.5, while d = 0 and d = -5 both give 0.
            float ring = std::abs(d + 2.5f) - 2.5f;
            image.Over(x, y, Hex(0x8FA3FF), 0.07f * Coverage(d));
            image.Over(x, y, Hex(0x6F86FF), 0.25f * Halo(ring, 5));
            image.Over(x, y, Hex(0xA9B8FF), 0.85f * Coverage(ring));
            // Leaves only the lambda, so painting goes on with the next pixel.
            return;
        }
        if (d > 0) image.Over(x, y, kGold, 0.65f * Halo(d, 14));
        float h = Length(px - (c - 6), py - (c - 7)) / (r * 1.3f);
        Rgba body = Mix(Hex(0xFFFDF2), kGold, Smoothstep(0.1f, 1.0f, h));
        image.Over(x, y, body, Coverage(d));
    });
    return image;
}

// A horizontal neon rail that tiles left to right.
Image Wall() {
    Image image(512, 48);
    const float cy = 24, hh = 6;
    const NeonColours colours{kViolet, Hex(0xD9D0FF), Hex(0x5B4CFF)};
    ForAllPixels(image, [&](int x, int y, float, float py) {
        // The distance depends on y alone, so all columns are equal and the picture repeats
        // without a seam.
        float d = std::abs(py - cy) - hh;
        PaintNeon(image, d, -d / hh, x, y, colours, 10, 0.5f);
    });
    return image;
}

}  // namespace

bool WriteMatchSprites(const std::string& root) {
    const SpriteInfo match{kMatchPpu};
    const SpriteInfo ui{100};
    bool ok = WriteSprite(root, "Sprites/paddle_p1", Paddle({kWarm, kWarmHot, kWarmGlow}), match);
    ok &= WriteSprite(root, "Sprites/paddle_p2", Paddle({kCool, kCoolHot, kCoolGlow}), match);
    ok &= WriteSprite(root, "Sprites/ball", Ball(), match);
    ok &= WriteSprite(root, "Sprites/marker_empty", Marker(false), ui);
    ok &= WriteSprite(root, "Sprites/marker_full", Marker(true), ui);
    // Repeat needs its own copy of the settings, as the paddles and ball stay clamped. One tile
    // spans 512 / 200 = 2.56 units.
    SpriteInfo rail = match;
    rail.repeat = true;
    ok &= WriteSprite(root, "Sprites/wall", Wall(), rail);
    return ok;
}

}  // namespace assetgen
