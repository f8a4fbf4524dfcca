#pragma once
#include <string>
#include <vector>

namespace assetgen {

// Straight (not premultiplied) colour, components in 0..1.
struct Rgba {
    float r = 0, g = 0, b = 0, a = 1;
};

Rgba Mix(const Rgba& x, const Rgba& y, float t);
Rgba WithAlpha(const Rgba& c, float a);
Rgba Scaled(const Rgba& c, float k);  // scales the colour, keeps alpha
Rgba Hex(unsigned rgb, float a = 1);

// A picture held premultiplied so that layered painting composes correctly.
// Row 0 is the top row, as in the PNG file.
class Image {
public:
    Image(int width, int height, Rgba fill = {0, 0, 0, 0});

    int width() const { return width_; }
    int height() const { return height_; }

    Rgba Get(int x, int y) const;           // straight colour
    void Set(int x, int y, const Rgba& c);  // straight colour, replaces
    // Paints c over the pixel with the given coverage (0..1).
    void Over(int x, int y, const Rgba& c, float coverage);

    // Writes 8-bit RGBA; with dither, adds sub-level noise so soft gradients do not band.
    // Fully transparent pixels get the colour of their visible neighbours, so bilinear
    // filtering at sprite edges blends towards the sprite's own colour, not black.
    bool WritePng(const std::string& path, bool dither) const;

private:
    std::vector<Rgba> BledColours() const;

    int width_, height_;
    std::vector<Rgba> pixels_;  // premultiplied
};

// Side-car settings of a sprite picture ("X.json" beside "X.png").
struct SpriteInfo {
    float pixelsPerUnit = 100;
    float pivotX = 0.5f, pivotY = 0.5f;
    bool repeat = false;
};

bool WriteSpriteJson(const std::string& path, const SpriteInfo& info);

}  // namespace assetgen
