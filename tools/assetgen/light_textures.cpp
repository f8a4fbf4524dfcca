#include "tools/assetgen/light_textures.h"

#include "tools/assetgen/paint.h"

namespace assetgen {

namespace {

// Texture coordinates of a pixel centre, v = 0 at the bottom row.
float U(const Image& image, float px) { return px / image.width(); }
float V(const Image& image, float py) { return 1.0f - py / image.height(); }

Rgba Grey(float level) { return {level, level, level, 1}; }

// A shadow wedge has its apex at texture corner (0, 0), the hard shadow edge along
// u = 0 and the lit edge along v = 0. Brightness follows the angle between them, so
// every ray from the apex keeps one value and the shadow border fades smoothly.
// The shadow pass samples the wedge two atlas texels inside the sprite's rectangle (1/64
// of this picture at full scale): the angle is measured from that inset apex, so the
// sampled hard edge is fully black and the sampled lit edge fully white along their whole
// length, and the fade spans exactly the sampled triangle.
Image Penumbra() {
    Image image(128, 128);
    const float inset = 1.0f / 64;
    ForAllPixels(image, [&](int x, int y, float px, float py) {
        float u = U(image, px) - inset, v = V(image, py) - inset;
        float lit = u <= 0 ? 0.0f : v <= 0 ? 1.0f : Smoothstep(0, 1, u / (u + v));
        image.Set(x, y, Grey(lit));
    });
    return image;
}

Image Solid(Rgba colour) { return Image(16, 16, colour); }

// Dark at v = 0 (the shadow outline) to white at v = 1; multiplied over the light map.
template <class Curve>
Image FadeAlongV(Curve&& curve) {
    Image image(32, 64);
    ForAllPixels(image, [&](int x, int y, float, float py) {
        image.Set(x, y, Grey(curve(V(image, py))));
    });
    return image;
}

// Multiplied over a white light buffer: white at the centre, black well before the
// square's edge so the corners (and rotated fillers) stay dark.
Image LightSprite() {
    Image image(256, 256);
    float half = image.width() * 0.5f;
    ForAllPixels(image, [&](int x, int y, float px, float py) {
        float r = Length(px - half, py - half) / half;
        float falloff = r < 1 ? (1 - r * r) * (1 - r * r) : 0.0f;
        float core = std::exp(-r * r * 6.0f);
        image.Set(x, y, Grey(std::min(1.0f, falloff * 0.85f + core * 0.15f)));
    });
    return image;
}

}  // namespace

bool WriteLightTextures(const std::string& root) {
    bool ok = Penumbra().WritePng(root + "/textures/penumbra.png", false);
    ok &= Solid({1, 1, 1, 1}).WritePng(root + "/textures/white.png", false);
    ok &= Solid({0, 0, 0, 1}).WritePng(root + "/textures/black.png", false);
    ok &= FadeAlongV([](float v) { return Smoothstep(0, 1, v); })
              .WritePng(root + "/textures/shadowblur.png", false);
    ok &= FadeAlongV([](float v) { return Smoothstep(0, 0.55f, v); })
              .WritePng(root + "/textures/occlusionedge.png", false);
    ok &= FadeAlongV([](float v) { return (1 - std::exp(-v * v * 5.0f)) / (1 - std::exp(-5.0f)); })
              .WritePng(root + "/textures/occlussionblur.png", false);
    ok &= LightSprite().WritePng(root + "/Sprites/gfx_light.png", true);
    return ok;
}

}  // namespace assetgen
