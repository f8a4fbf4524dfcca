#include "tools/assetgen/ui_art.h"

#include "tools/assetgen/output.h"
#include "tools/assetgen/paint.h"
#include "tools/assetgen/palette.h"

namespace assetgen {

namespace {

using namespace palette;

// Dark glass panel with a violet-to-cyan rim and a soft outer glow.
Image Panel() {
    Image image(800, 560);
    const float m = 24, cx = 400, cy = 280, hw = 400 - m, hh = 280 - m, r = 36;
    ForAllPixels(image, [&](int x, int y, float px, float py) {
        float d = RoundBoxSdf(px, py, cx, cy, hw, hh, r);
        if (d > 0) image.Over(x, y, kCoolGlow, 0.22f * Halo(d, 16));
        float t = py / image.height();
        Rgba fill = Mix(Hex(0x18235A), Hex(0x0A1030), t);
        image.Over(x, y, WithAlpha(fill, 0.9f), Coverage(d));
        // Sheen across the upper part of the glass.
        float sheen = (1 - Smoothstep(0.0f, 0.35f, t)) * 0.08f;
        image.Over(x, y, kWhite, sheen * Coverage(d + 4));
        float ring = std::abs(d + 2) - 1.5f;
        Rgba rim = Mix(kViolet, kCool, px / image.width());
        image.Over(x, y, rim, 0.9f * Coverage(ring) + 0.25f * Halo(ring, 6));
    });
    return image;
}

// Light, neutral pill: the UI tints it for highlight, press and selection. Wider pills keep
// round ends where a stretched one would flatten them.
Image Button(int width) {
    Image image(width, 110);
    const float cx = width / 2.0f, cy = 55, hw = cx - 10, hh = 45, r = 45;
    ForAllPixels(image, [&](int x, int y, float px, float py) {
        float d = RoundBoxSdf(px, py, cx, cy, hw, hh, r);
        if (d > 0) image.Over(x, y, kBlack, 0.25f * Halo(d - 2, 8));
        float t = (py - (cy - hh)) / (2 * hh);
        Rgba fill = Mix(Hex(0xFFFFFF), Hex(0xC9D3F5), Smoothstep(0.0f, 1.0f, t));
        image.Over(x, y, fill, Coverage(d));
        float ring = std::abs(d + 1.5f) - 1.2f;
        image.Over(x, y, kWhite, 0.9f * Coverage(ring));
        float gloss = (1 - Smoothstep(0.05f, 0.5f, t)) * 0.35f;
        image.Over(x, y, kWhite, gloss * Coverage(d + 5));
    });
    return image;
}

// Dark glass pill with a bright outline, for secondary actions.
Image ButtonOutline() {
    Image image(420, 110);
    const float cx = 210, cy = 55, hw = 200, hh = 45, r = 45;
    ForAllPixels(image, [&](int x, int y, float px, float py) {
        float d = RoundBoxSdf(px, py, cx, cy, hw, hh, r);
        float ring = std::abs(d + 2) - 2;
        image.Over(x, y, kWhite, 0.35f * Halo(ring, 8));
        image.Over(x, y, WithAlpha(Hex(0x0C1434), 0.75f), Coverage(d));
        image.Over(x, y, kWhite, Coverage(ring));
    });
    return image;
}

// Emblem for the title: a bright ball between two paddles, its light fanning out and
// each paddle throwing a soft shadow wedge behind it, as the game's lighting does.
Image Logo() {
    Image image(1024, 512);
    const float cx = 512, cy = 256, paddleOffset = 330, paddleHalf = 130;
    const float paddleX[2] = {cx - paddleOffset, cx + paddleOffset};
    const Rgba glow[2] = {kWarmGlow, kCoolGlow}, edge[2] = {kWarm, kCool},
               core[2] = {kWarmHot, kCoolHot};
    ForAllPixels(image, [&](int x, int y, float px, float py) {
        float dx = px - cx, dy = py - cy;
        float dist = Length(dx, dy);
        // Behind a paddle, a ray from the ball crosses the paddle's line within its length.
        float lit = 1;
        if (std::abs(dx) > paddleOffset) {
            float crossing = std::abs(dy) * paddleOffset / std::abs(dx);
            lit = Smoothstep(paddleHalf - 14, paddleHalf + 14, crossing);
        }
        // The glow spreads along the field, wider than high, and is gone before the edges.
        float spread = Length(dx / 2.2f, dy);
        float border = std::min({px, py, image.width() - px, image.height() - py});
        float light = (0.6f * std::exp(-spread * spread / (120.0f * 120)) +
                       0.3f * std::exp(-dist * dist / (55.0f * 55))) *
                      Smoothstep(0, 40, border) * (0.2f + 0.8f * lit);
        image.Over(x, y, Mix(kBallRim, kWarmGlow, Smoothstep(60, 400, dist) * 0.5f), light);
        for (int side = 0; side < 2; ++side) {
            float d = RoundBoxSdf(px, py, paddleX[side], cy, 22, paddleHalf, 22);
            if (d > 0) image.Over(x, y, glow[side], 0.55f * Halo(d, 30));
            Rgba body = Mix(edge[side], core[side], Smoothstep(0.1f, 1.0f, -d / 22));
            image.Over(x, y, body, Coverage(d));
        }
        float ball = CircleSdf(px, py, cx, cy, 34);
        float h = Length(px - (cx - 10), py - (cy - 10)) / 46;
        image.Over(x, y, Mix(kBallCore, kBallRim, Smoothstep(0.15f, 1.0f, h)), Coverage(ball));
        // Underline, warm on the left and cool on the right, fading at both ends.
        float line = std::abs(py - (cy + 196)) - 1.5f;
        float fade = Smoothstep(420, 120, std::abs(dx));
        image.Over(x, y, Mix(kWarm, kCool, px / image.width()),
                   fade * (Coverage(line) + 0.45f * Halo(line, 10)));
    });
    return image;
}

// White glyphs (tinted by the UI) with a soft dark drop so they read on any field.
template <class Sdf>
Image Glyph(int size, Sdf&& sdf) {
    Image image(size, size);
    ForAllPixels(image, [&](int x, int y, float px, float py) {
        float shadow = sdf(px, py - 3);
        image.Over(x, y, kBlack, 0.35f * Halo(shadow, 6) * (shadow > 0 ? 1.0f : 0.0f));
        image.Over(x, y, kWhite, Coverage(sdf(px, py)));
    });
    return image;
}

float PauseSdf(float px, float py) {
    float left = RoundBoxSdf(px, py, 46, 64, 13, 40, 7);
    float right = RoundBoxSdf(px, py, 82, 64, 13, 40, 7);
    return std::min(left, right);
}

// Pad silhouette with a cross on the left and four buttons on the right cut out.
float GamepadSdf(float px, float py) {
    float body = RoundBoxSdf(px, py, 64, 56, 50, 24, 22);
    float grips = std::min(CapsuleSdf(px, py, {34, 60}, {24, 92}, 17),
                           CapsuleSdf(px, py, {94, 60}, {104, 92}, 17));
    float pad = std::min(body, grips);
    float cross = std::min(RoundBoxSdf(px, py, 38, 56, 13, 4.5f, 1.5f),
                           RoundBoxSdf(px, py, 38, 56, 4.5f, 13, 1.5f));
    float buttons = std::min(std::min(CircleSdf(px, py, 90, 46, 5), CircleSdf(px, py, 90, 66, 5)),
                             std::min(CircleSdf(px, py, 80, 56, 5), CircleSdf(px, py, 100, 56, 5)));
    return std::max(pad, -std::min(cross, buttons));
}

// Round pad button in its own colour; the engine writes the letter on it.
Image PadButton(Rgba colour) {
    Image image(96, 96);
    const float c = 48, r = 38;
    ForAllPixels(image, [&](int x, int y, float px, float py) {
        float d = CircleSdf(px, py, c, c, r);
        if (d > 0) image.Over(x, y, kBlack, 0.3f * Halo(d - 1, 6));
        float t = (py - (c - r)) / (2 * r);
        Rgba body = Mix(Scaled(colour, 1.15f), Scaled(colour, 0.7f), Smoothstep(0.0f, 1.0f, t));
        image.Over(x, y, body, Coverage(d));
        float ring = std::abs(d + 2) - 1.5f;
        image.Over(x, y, Mix(colour, kWhite, 0.6f), 0.8f * Coverage(ring));
        float gloss = CircleSdf(px, py, c, c - 14, 26);
        image.Over(x, y, kWhite, 0.18f * Coverage(gloss) * (1 - t));
    });
    return image;
}

}  // namespace

bool WriteUiArt(const std::string& root) {
    const SpriteInfo ui{100};
    bool ok = WriteSprite(root, "Sprites/panel", Panel(), ui);
    ok &= WriteSprite(root, "Sprites/button", Button(420), ui);
    ok &= WriteSprite(root, "Sprites/button_wide", Button(680), ui);
    ok &= WriteSprite(root, "Sprites/button_outline", ButtonOutline(), ui);
    ok &= WriteSprite(root, "Sprites/logo", Logo(), ui);
    ok &= WriteSprite(root, "Sprites/icon_pause", Glyph(128, PauseSdf), ui);
    ok &= WriteSprite(root, "Sprites/icon_gamepad", Glyph(128, GamepadSdf), ui);
    ok &= WriteSprite(root, "Sprites/pad_button_a", PadButton(Hex(0x38C76A)), ui);
    ok &= WriteSprite(root, "Sprites/pad_button_b", PadButton(Hex(0xE8504F)), ui);
    ok &= WriteSprite(root, "Sprites/pad_button_start", PadButton(Hex(0x6A7396)), ui);
    return ok;
}

}  // namespace assetgen
