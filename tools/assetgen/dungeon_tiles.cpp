/*
 * Paints the dungeon's tiles by formula and says which parts of them block. TileSheet gives each
 * cell a fresh picture, PaintTile picks the painters for its id, and the result is copied into the
 * sheet. Shapes are signed distances, negative inside, so std::max intersects them, std::min joins
 * them and Coverage turns the distance into opacity. Order matters: the stonework goes first
 * because it overwrites the picture, then shadows, bodies and details are blended over it.
 * Variation comes from fixed seeds. CollisionShapes repeats the painters' sizes as numbers of its
 * own, so the two must change together.
 */
#include "tools/assetgen/dungeon_tiles.h"

#include <cmath>

namespace assetgen::dungeon {

namespace {

constexpr float kT = kTilePixels;
constexpr float kPi = 3.14159265f;

// Top-left corner and size in tile pixels. A box may reach past the tile, since PaintBlocks visits
// only the picture's own pixels.
struct Box {
    float x, y, w, h;
};

// Light comes from the upper left: positive towards the top-left side of a shape whose centre
// is (cx, cy) and half sizes (hw, hh), negative towards the bottom right.
float TopLeftness(float px, float py, float cx, float cy, float hw, float hh) {
    // The result runs from -0.5 to 0.5: 0 at the centre, 0.5 at the middle of the left or top
    // side, and 0 again at the top-right corner, where the two terms cancel. Callers add 0.5 to
    // get a mixing weight from 0 to 1. Both half sizes must be non-zero.
    return std::clamp(-(px - cx) / hw - (py - cy) / hh, -1.0f, 1.0f) * 0.5f;
}

// Raised stone blocks: each box inset by half a mortar joint, with bevelled edges and a grain
// of noise; the joints between them are dark. Boxes at the tile's border get half a joint
// there, so that neighbouring tiles join with a full one.
void PaintBlocks(Image& image, const std::vector<Box>& boxes, Rgba dark, Rgba light, Rgba mortar, float bevel,
                 unsigned seed) {
    ForAllPixels(image, [&](int x, int y, float px, float py) {
        // Set replaces the pixel rather than blending, so whatever was painted before is lost;
        // moss, cracks and fittings have to come after the blocks.
        image.Set(x, y, Scaled(mortar, 0.85f + 0.3f * Fbm(px / 6, py / 6, 3, seed + 7)));
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            const Box& b = boxes[i];
            // The 1.5 pixels taken off each side leave a joint of 3 between two boxes: a 32-pixel
            // slab keeps a half width of 14.5.
            float cx = b.x + b.w / 2, cy = b.y + b.h / 2, hw = b.w / 2 - 1.5f, hh = b.h / 2 - 1.5f;
            float d = RoundBoxSdf(px, py, cx, cy, hw, hh, 3);
            // Pixels beyond the block's soft edge are skipped before the costlier noise is worked
            // out.
            if (d > 0.5f) continue;
            // The tint hangs on the box's index, so reordering the boxes recolours the blocks.
            float tint = Hash01(static_cast<int>(i), 3, seed);
            Rgba c = Mix(dark, light, 0.25f + 0.5f * tint);
            // Shifting the noise by 13 per box keeps the grain from running on across a joint into
            // the next block.
            float grain = Fbm(px / 7 + i * 13, py / 7, 4, seed);
            c = Scaled(c, 0.8f + 0.4f * grain);
            // The bevel weight is 0 deeper than `bevel` pixels inside and rises to 1 at the rim.
            // With TopLeftness at ±0.5 the rim's brightness goes from 0.55 at the bottom right to
            // 1.45 at the top left, while the middle stays flat.
            float edge = Smoothstep(-bevel, 0, d);
            c = Scaled(c, 1 + edge * 0.9f * TopLeftness(px, py, cx, cy, hw, hh));
            image.Over(x, y, c, Coverage(d));
        }
    });
}

const Rgba kFloorDark = Hex(0x5C554D), kFloorLight = Hex(0x8A8174), kFloorMortar = Hex(0x2C2724);
// The wall mortar is also the shadow colour of the props and small decorations, so changing it
// alters those as well.
const Rgba kWallDark = Hex(0x3E4250), kWallLight = Hex(0x646A7C), kWallMortar = Hex(0x17181E);
const Rgba kIron = Hex(0x2B2D33), kWood = Hex(0x7A4E2C), kWoodDark = Hex(0x4A2E1A);
const Rgba kMoss = Hex(0x4E7A32), kBone = Hex(0xE8DFC8), kEmber = Hex(0xFF7A26);

// Four ways to cut the 64 x 64 tile. The boxes of a variant must fill it without gap or overlap,
// as any gap would show as bare mortar; in variant 1, 40 + 24 fills the height and 28 + 36 the
// width of the lower row.
std::vector<Box> FloorSlabs(int variant) {
    switch (variant % 4) {
        case 0: return {{0, 0, 32, 32}, {32, 0, 32, 32}, {0, 32, 32, 32}, {32, 32, 32, 32}};
        case 1: return {{0, 0, 64, 40}, {0, 40, 28, 24}, {28, 40, 36, 24}};
        case 2: return {{0, 0, 64, 32}, {0, 32, 64, 32}};
        default: return {{0, 0, 32, 64}, {32, 0, 32, 32}, {32, 32, 32, 32}};
    }
}

// The variant selects the slab layout and also moves the seed by 17, so that layouts differ in
// tint and grain too.
void PaintFloor(Image& image, int variant) {
    PaintBlocks(image, FloorSlabs(variant), kFloorDark, kFloorLight, kFloorMortar, 4, 11 + variant * 17);
}

// Running-bond bricks, 32 × 16 pixels, every other row shifted by half a brick.
void PaintWall(Image& image, unsigned seed) {
    std::vector<Box> bricks;
    for (int row = 0; row < 4; ++row)
        for (int col = -1; col < 2; ++col) {
            // Starting at column -1 fills the left end of the shifted rows: row 1 has bricks at
            // -16, 16 and 48, the outer two cut by the tile's border. In even rows that first
            // brick lies at -32 and is wholly outside.
            float x = col * 32.0f + (row % 2) * 16.0f;
            bricks.push_back({x, row * 16.0f, 32, 16});
        }
    PaintBlocks(image, bricks, kWallDark, kWallLight, kWallMortar, 3, seed);
}

// A larger `amount` lowers the noise level at which moss starts: 0.45 begins at 0.55 and reaches
// full cover at 0.67. It blends over what is there, so it serves both for mossy stone and for a
// patch on an empty picture.
void PaintMoss(Image& image, float amount, unsigned seed) {
    ForAllPixels(image, [&](int x, int y, float px, float py) {
        float n = Fbm(px / 10, py / 10, 4, seed);
        float fine = Fbm(px / 2.5f, py / 2.5f, 2, seed + 3);
        float cover = Smoothstep(1 - amount, 1 - amount + 0.12f, n) * (0.55f + 0.45f * fine);
        image.Over(x, y, Mix(kMoss, Hex(0x8DB34A), fine), cover * 0.9f);
    });
}

// A jagged dark line of `segments` steps from `from`, wandering around `heading` (radians).
void PaintCrack(Image& image, Vec from, float heading, int segments, unsigned seed) {
    Vec a = from;
    for (int i = 0; i < segments; ++i) {
        // The turn is at most 0.7 radians either way and is taken from the fixed heading, not from
        // the last step, so the crack zigzags without curling back.
        float turn = (Hash01(i, 1, seed) - 0.5f) * 1.4f;
        Vec b{a.x + std::cos(heading + turn) * 7, a.y + std::sin(heading + turn) * 7};
        // The line thins towards its end but doesn't vanish: with 4 segments the widths are 0.9,
        // 0.72, 0.54 and 0.36. The extra 1 in the divisor also keeps it from being zero.
        float width = 0.9f * (1 - i / static_cast<float>(segments + 1));
        // Only the box around the segment is visited; the margin leaves room for the line's width
        // and soft edge.
        ForPixels(image, static_cast<int>(std::min(a.x, b.x)) - 3, static_cast<int>(std::min(a.y, b.y)) - 3,
                  static_cast<int>(std::max(a.x, b.x)) + 4, static_cast<int>(std::max(a.y, b.y)) + 4,
                  [&](int x, int y, float px, float py) {
                      image.Over(x, y, Hex(0x15120F), 0.9f * Coverage(CapsuleSdf(px, py, a, b, width)));
                  });
        a = b;
    }
}

// A round object seen from above, lit from the upper left, with a soft contact shadow.
void PaintDisc(Image& image, float r, Rgba dark, Rgba light, unsigned seed, float wobble = 0) {
    const float c = kT / 2;
    ForAllPixels(image, [&](int x, int y, float px, float py) {
        float angle = std::atan2(py - c, px - c);
        // With `wobble` at 0 the outline is a true circle. Otherwise the noise changes the radius
        // with the angle: 0.35 allows about 17 % either way for noise between 0 and 1.
        float radius = r * (1 + wobble * (ValueNoise(angle * 2 + 4, 0.5f, seed) - 0.5f));
        float shadow = CircleSdf(px, py, c + 4, c + 5, radius);
        // The comparison counts as 0 or 1, so the halo is added only outside the shadow's outline
        // and doesn't double its darkness inside. The body painted next hides all but the offset
        // part.
        image.Over(x, y, kWallMortar, 0.45f * Halo(shadow, 6) * (shadow > 0) + 0.45f * Coverage(shadow));
        float d = CircleSdf(px, py, c, c, radius);
        float lit = TopLeftness(px, py, c, c, radius, radius);
        Rgba body = Scaled(Mix(dark, light, 0.5f + lit), 0.85f + 0.3f * Fbm(px / 6, py / 6, 3, seed));
        image.Over(x, y, body, Coverage(d));
    });
}

void PaintRing(Image& image, float radius, float width, Rgba colour, float alpha) {
    const float c = kT / 2;
    ForAllPixels(image, [&](int x, int y, float px, float py) {
        // `width` is half the band's thickness: radius 15 with width 2.5 covers 12.5 to 17.5.
        float d = std::abs(CircleSdf(px, py, c, c, radius)) - width;
        image.Over(x, y, colour, alpha * Coverage(d));
    });
}

void PaintWindow(Image& image) {
    PaintWall(image, 41);
    ForAllPixels(image, [&](int x, int y, float px, float py) {
        // The stone frame and the glass between, seen from above: the opening lets the sun in.
        float frame = RoundBoxSdf(px, py, 32, 32, 23, 33, 2);
        image.Over(x, y, Hex(0x8E8A80), Coverage(frame));
        // Frame and glass have a half height of 33 in a tile of 64, so their ends fall outside and
        // the opening runs through from top to bottom. The glass spans x 13 to 51.
        float glass = RoundBoxSdf(px, py, 32, 32, 19, 33, 1);
        float streak = 0.5f + 0.5f * std::sin((px + py * 0.6f) * 0.35f);
        Rgba pane = Mix(Hex(0x7FB8E6), Hex(0xE4F4FF), 0.3f * streak + 0.3f * (1 - py / kT));
        image.Over(x, y, pane, Coverage(glass));
        // Lead cames and an iron bar across.
        float bars = std::min(std::abs(px - 32) - 1.2f, std::abs(py - 32) - 1.2f);
        // The cross of bars would run over the whole tile; multiplying by the glass's coverage,
        // grown by half a pixel, keeps it within the pane.
        image.Over(x, y, kIron, Coverage(bars) * Coverage(glass - 0.5f));
    });
}

void PaintTorchSconce(Image& image) {
    PaintWall(image, 53);
    ForAllPixels(image, [&](int x, int y, float px, float py) {
        float plate = RoundBoxSdf(px, py, 32, 58, 9, 6, 2);
        image.Over(x, y, kIron, Coverage(plate));
        float stick = CapsuleSdf(px, py, {32, 52}, {32, 62}, 3);
        image.Over(x, y, kWood, Coverage(stick));
        // The ember sits at y 62, on the tile's bottom border. The map flips the tile vertically
        // for a bottom wall, which puts it at the top, facing the room.
        float ember = CircleSdf(px, py, 32, 62, 3.5f);
        image.Over(x, y, kEmber, Coverage(ember) + 0.5f * Halo(ember, 4) * (ember > 0));
    });
}

void PaintBanner(Image& image) {
    PaintWall(image, 67);
    ForAllPixels(image, [&](int x, int y, float px, float py) {
        // The cut keeps the cloth where y is less than 58 + 0.8 times the distance from the middle
        // line. The centre thus ends at 58 while the cloth further out hangs lower, down to the
        // tile's border.
        float cloth = RoundBoxSdf(px, py, 32, 47, 12, 17, 1);
        // A swallow-tail end.
        cloth = std::max(cloth, -(std::abs(px - 32) * 0.8f - (py - 58)));
        float fold = 0.85f + 0.15f * std::sin(px * 0.8f);
        image.Over(x, y, Scaled(Hex(0x9C1E2A), fold), Coverage(cloth));
        // A band from 1 to 3 pixels inside the cloth's edge. It is derived after the cut, so it
        // follows the notch as well.
        float trim = std::abs(cloth + 2) - 1;
        image.Over(x, y, Hex(0xE0B040), Coverage(trim) * Coverage(cloth));
        float emblem = CircleSdf(px, py, 32, 44, 4.5f);
        image.Over(x, y, Hex(0xE8C25A), Coverage(emblem));
    });
}

void PaintVent(Image& image) {
    PaintWall(image, 79);
    ForAllPixels(image, [&](int x, int y, float px, float py) {
        float grille = RoundBoxSdf(px, py, 32, 32, 14, 10, 2);
        image.Over(x, y, kIron, Coverage(grille));
        // Adding 100 keeps the fmod argument positive, because fmod takes the sign of its first
        // operand and the pattern would otherwise break above y 22. As 100 is a multiple of 5, the
        // slots stay aligned to the grille's top. The 2.5 leaves a solid iron rim.
        float slots = std::max(grille + 2.5f, std::abs(std::fmod(py - 22 + 100, 5.0f) - 2.5f) - 1.2f);
        image.Over(x, y, Hex(0x050506), Coverage(slots));
    });
}

void PaintDrain(Image& image) {
    PaintFloor(image, 0);
    PaintRing(image, 15, 2.5f, kFloorMortar, 0.8f);
    ForAllPixels(image, [&](int x, int y, float px, float py) {
        float hole = CircleSdf(px, py, 32, 32, 12);
        image.Over(x, y, Hex(0x0B0A09), Coverage(hole));
        // `bars` is negative in the gaps, each 2.6 pixels wide in a period of 6, and the next line
        // paints iron where it is positive. That includes everything beyond the hole, hence the
        // second factor, which confines the iron to it.
        float bars = std::max(hole, std::abs(std::fmod(px - 20 + 100, 6.0f) - 3) - 1.3f);
        image.Over(x, y, kIron, Coverage(-bars) * Coverage(hole));
    });
}

void PaintRune(Image& image) {
    PaintFloor(image, 2);
    ForAllPixels(image, [&](int x, int y, float px, float py) {
        float ring = std::abs(CircleSdf(px, py, 32, 32, 20)) - 1.2f;
        float angle = std::atan2(py - 32, px - 32);
        // Twelve ticks between radius 11 and 17: angle * 6 / kPi grows by 12 over a full turn. The
        // added 100.5 keeps the fmod argument positive and centres one tick on angle 0.
        float ticks = std::max(std::abs(CircleSdf(px, py, 32, 32, 14)) - 3,
                               std::abs(std::fmod(angle * 6 / kPi + 100.5f, 1.0f) - 0.5f) * 12 - 0.8f);
        image.Over(x, y, Hex(0x2A2320), 0.85f * Coverage(std::min(ring, ticks)));
    });
}

// The radius of 24 is repeated in CollisionShapes; the other props' outer sizes are matched there
// in the same way.
void PaintPillar(Image& image) {
    PaintDisc(image, 24, Hex(0x6A6A70), Hex(0xB4B2AA), 91);
    PaintRing(image, 18, 1.0f, Hex(0x3A3A40), 0.6f);
    PaintRing(image, 10, 0.8f, Hex(0x3A3A40), 0.4f);
}

void PaintBrokenPillar(Image& image) {
    PaintDisc(image, 19, Hex(0x5E5E64), Hex(0xA4A29A), 93, 0.35f);
    PaintCrack(image, {30, 24}, 1.0f, 4, 5);
    PaintCrack(image, {36, 34}, -2.2f, 3, 6);
}

void PaintBarrel(Image& image) {
    PaintDisc(image, 20, kWoodDark, Hex(0xA06A3C), 97);
    ForAllPixels(image, [&](int x, int y, float px, float py) {
        float inside = CircleSdf(px, py, 32, 32, 17);
        // Plank joints lie 7 pixels apart and stop at radius 17, where the iron hoop begins; the
        // hoop covers 17 to 20, the barrel's rim.
        float planks = std::abs(std::fmod(px - 32 + 100.5f, 7.0f) - 3.5f) - 0.5f;
        image.Over(x, y, kWoodDark, 0.6f * Coverage(std::max(planks, inside)));
    });
    PaintRing(image, 18.5f, 1.5f, kIron, 0.95f);
}

// A wooden crate of half size `half` centred in the picture: planks, a frame and a brace.
void PaintCrate(Image& image, float half, bool contactShadow) {
    // The centre comes from the picture and not from kT, because CrateSprite passes other sizes.
    // The width serves for both axes, so the picture must be square.
    const float c = image.width() / 2.0f;
    ForAllPixels(image, [&](int x, int y, float px, float py) {
        if (contactShadow) {
            float shadow = RoundBoxSdf(px, py, c + 4, c + 5, half, half, 3);
            image.Over(x, y, kWallMortar, 0.5f * Coverage(shadow) + 0.4f * Halo(shadow, 5) * (shadow > 0));
        }
        float box = RoundBoxSdf(px, py, c, c, half, half, 2);
        float plank = half / 2;
        // Joints are spaced half / 2 apart, the first half a spacing below the top: with half 25
        // they are 12.5 apart and start 6.25 down. Adding whole spacings keeps fmod's argument
        // positive without moving them.
        float planks = std::abs(std::fmod(py - (c - half) + 100 * plank, plank) - plank / 2) - 0.6f;
        Rgba wood = Mix(kWood, Hex(0xA87444), Fbm(px / 3, py / 16, 3, 101));
        wood = Scaled(wood, 1 - 0.35f * Coverage(planks));
        wood = Scaled(wood, 1 + 0.6f * TopLeftness(px, py, c, c, half, half) * Smoothstep(-4, 0, box));
        image.Over(x, y, wood, Coverage(box));
        float frame = -(box + half * 0.18f);
        // The factor 0.7071, one over the square root of two, turns the difference of the offsets
        // into the distance from the diagonal between top left and bottom right. Frame and brace
        // scale with `half`, but extend past the box, so its coverage trims them below.
        float brace = std::abs((px - c) - (py - c)) * 0.7071f - half * 0.1f;
        float braces = std::min(std::max(frame, -box - half * 0.32f), brace);
        image.Over(x, y, Hex(0x5A371E), Coverage(braces) * Coverage(box));
    });
}

void PaintCrates(Image& image) { PaintCrate(image, 25, true); }

void PaintBrazier(Image& image) {
    PaintDisc(image, 18, Hex(0x1C1D22), Hex(0x55575F), 103);
    ForAllPixels(image, [&](int x, int y, float px, float py) {
        float coals = CircleSdf(px, py, 32, 32, 13);
        float heat = Fbm(px / 3, py / 3, 3, 107);
        // Heat is used twice: it lifts dark red towards ember, and above 0.55 it moves the ember
        // itself towards yellow. At 0.5 the coal is halfway from dark red to plain ember.
        Rgba c = Mix(Hex(0x5A1408), Mix(kEmber, Hex(0xFFE08A), Smoothstep(0.55f, 0.8f, heat)), heat);
        image.Over(x, y, c, Coverage(coals));
    });
}

void PaintStatue(Image& image) {
    ForAllPixels(image, [&](int x, int y, float px, float py) {
        float shadow = RoundBoxSdf(px, py, 36, 37, 22, 22, 2);
        image.Over(x, y, kWallMortar, 0.5f * Coverage(shadow));
        float base = RoundBoxSdf(px, py, 32, 32, 22, 22, 2);
        Rgba stone = Scaled(Mix(Hex(0x6F6C66), Hex(0xA9A59A), 0.5f + TopLeftness(px, py, 32, 32, 22, 22)),
                            0.85f + 0.3f * Fbm(px / 6, py / 6, 3, 109));
        image.Over(x, y, stone, Coverage(base));
    });
    // Painted after the plinth, so that the figure's own shadow falls on the stone.
    PaintDisc(image, 13, Hex(0x7C8690), Hex(0xD8E0E6), 113);
}

void PaintTable(Image& image) {
    ForAllPixels(image, [&](int x, int y, float px, float py) {
        float shadow = RoundBoxSdf(px, py, 35, 36, 28, 18, 3);
        image.Over(x, y, kWallMortar, 0.45f * Coverage(shadow) + 0.35f * Halo(shadow, 5) * (shadow > 0));
        float top = RoundBoxSdf(px, py, 32, 32, 28, 18, 3);
        float planks = std::abs(std::fmod(py - 14 + 100, 9.0f) - 4.5f) - 0.5f;
        // Dividing x by 18 but y by 2.5 stretches the noise sideways, which gives a grain along
        // the planks.
        Rgba wood = Mix(kWood, Hex(0xB07A48), Fbm(px / 18, py / 2.5f, 3, 127));
        wood = Scaled(wood, (1 - 0.3f * Coverage(planks)) *
                                (1 + 0.5f * TopLeftness(px, py, 32, 32, 28, 18) * Smoothstep(-4, 0, top)));
        image.Over(x, y, wood, Coverage(top));
    });
}

void PaintWell(Image& image) {
    PaintDisc(image, 26, Hex(0x55555C), Hex(0x9A988E), 131);
    ForAllPixels(image, [&](int x, int y, float px, float py) {
        float water = CircleSdf(px, py, 32, 32, 17);
        // The ripples centre on (28, 28), up and left of the well's middle.
        float ripple = 0.5f + 0.5f * std::sin(Length(px - 28, py - 28) * 1.1f);
        image.Over(x, y, Mix(Hex(0x0E2A3A), Hex(0x2E6A86), 0.3f * ripple), Coverage(water));
        image.Over(x, y, kWallMortar, 0.6f * Coverage(std::abs(water) - 1.2f));
    });
}

void PaintBones(Image& image) {
    const Vec bones[][2] = {{{14, 40}, {30, 30}}, {{36, 44}, {50, 50}}, {{26, 18}, {40, 24}}};
    ForAllPixels(image, [&](int x, int y, float px, float py) {
        for (const auto& b : bones) {
            float shaft = CapsuleSdf(px, py, b[0], b[1], 1.8f);
            float knobs = std::min(CircleSdf(px, py, b[0].x, b[0].y, 3), CircleSdf(px, py, b[1].x, b[1].y, 3));
            float d = std::min(shaft, knobs);
            // The same outline grown by 1.5 pixels makes a faint dark rim; it must come before the
            // bone, which covers its inside.
            image.Over(x, y, kWallMortar, 0.35f * Coverage(d - 1.5f));
            image.Over(x, y, Mix(kBone, Hex(0xB8AC8C), py / kT), Coverage(d));
        }
    });
}

void PaintPuddle(Image& image) {
    ForAllPixels(image, [&](int x, int y, float px, float py) {
        float n = Fbm(px / 14, py / 14, 3, 137);
        // Noise of 0.5 gives an ellipse 16 pixels to each side and about 12 up and down; 0.75
        // widens the 16 to 23. The opacity of 0.75 lets the floor show through.
        float d = Length(px - 32, (py - 34) * 1.3f) - 16 - 14 * (n - 0.5f) * 2;
        float sheen = 0.5f + 0.5f * std::sin((px - py) * 0.25f);
        image.Over(x, y, Mix(Hex(0x1B3644), Hex(0x6A9AB2), 0.25f * sheen), 0.75f * Coverage(d));
    });
}

void PaintPebbles(Image& image, int count, float size, unsigned seed) {
    for (int i = 0; i < count; ++i) {
        // Centres stay between 8 and 56 and radii between half and one and a half times `size`.
        // For size 3 the largest stone reaches 60.5 and its shadow 62, still inside the tile.
        float cx = 8 + 48 * Hash01(i, 0, seed), cy = 8 + 48 * Hash01(i, 1, seed);
        float r = size * (0.5f + Hash01(i, 2, seed));
        ForPixels(image, static_cast<int>(cx - r - 4), static_cast<int>(cy - r - 4), static_cast<int>(cx + r + 5),
                  static_cast<int>(cy + r + 5), [&](int x, int y, float px, float py) {
                      float d = CircleSdf(px, py, cx, cy, r);
                      image.Over(x, y, kWallMortar, 0.4f * Coverage(CircleSdf(px, py, cx + 1.5f, cy + 1.5f, r)));
                      Rgba c = Mix(Hex(0x5E5A54), Hex(0x9C968A), 0.5f + TopLeftness(px, py, cx, cy, r, r));
                      image.Over(x, y, c, Coverage(d));
                  });
    }
}

void PaintCobweb(Image& image) {
    ForAllPixels(image, [&](int x, int y, float px, float py) {
        float r = Length(px, py), angle = std::atan2(py, px);
        // The web hangs from the tile's top-left corner, with a spoke every kPi / 14, the
        // outermost along the top and left sides. Multiplying by r turns the angle into a length,
        // so threads don't widen with distance.
        float spokes = std::abs(std::fmod(angle * 14 / kPi + 100.5f, 1.0f) - 0.5f) * r * kPi / 7 - 0.5f;
        float rings = std::abs(std::fmod(r + 100, 9.0f) - 4.5f) - 0.5f;
        // Threads fade from radius 20 and are gone at 46, before the web could reach the far
        // borders and be cut off.
        float fade = 1 - Smoothstep(20, 46, r);
        image.Over(x, y, Hex(0xDADDE2), 0.45f * fade * Coverage(std::min(spokes, rings + 0.2f)));
    });
}

void PaintSkull(Image& image) {
    ForAllPixels(image, [&](int x, int y, float px, float py) {
        float head = std::min(CircleSdf(px, py, 32, 29, 9), RoundBoxSdf(px, py, 32, 38, 5, 5, 2));
        image.Over(x, y, kWallMortar, 0.4f * Coverage(head - 2));
        image.Over(x, y, Mix(kBone, Hex(0xA89C80), (py - 20) / 24), Coverage(head));
        float eyes = std::min(CircleSdf(px, py, 28.5f, 30, 2.4f), CircleSdf(px, py, 35.5f, 30, 2.4f));
        image.Over(x, y, Hex(0x1A1410), Coverage(eyes));
    });
}

void PaintCandles(Image& image) {
    const float candles[][3] = {{24, 30, 3.5f}, {38, 26, 3}, {34, 40, 4}};
    ForAllPixels(image, [&](int x, int y, float px, float py) {
        float wax = RoundBoxSdf(px, py, 32, 33, 16, 16, 8);
        image.Over(x, y, Hex(0xE8E0C8), 0.35f * Coverage(wax) * Fbm(px / 4, py / 4, 2, 149));
        for (const auto& c : candles) {
            float d = CircleSdf(px, py, c[0], c[1], c[2]);
            // TopLeftness is subtracted here because the second colour is the darker one; the lit
            // side needs the smaller weight.
            image.Over(x, y, Mix(Hex(0xF4ECD6), Hex(0xC8B890), 0.5f - TopLeftness(px, py, c[0], c[1], c[2], c[2])),
                       Coverage(d));
            float flame = CircleSdf(px, py, c[0], c[1], 1.4f);
            image.Over(x, y, Hex(0xFFD070), Coverage(flame) + 0.6f * Halo(flame, 3) * (flame > 0));
        }
    });
}

void PaintCrackOverlay(Image& image) {
    PaintCrack(image, {6, 12}, 0.5f, 7, 151);
    PaintCrack(image, {30, 34}, 2.2f, 4, 152);
    PaintCrack(image, {40, 30}, 0.9f, 4, 153);
}

// Where a case has two painters, the stone must come first, as it wipes the picture. Props and
// decorations paint on the empty picture. Ids 0 to 3 fall to the default and serve as the floor
// variant; so would a new id without a case, as id % 4.
void PaintTile(Image& image, int tile) {
    switch (tile) {
        case kFloorMoss: PaintFloor(image, 0); PaintMoss(image, 0.45f, 21); return;
        case kFloorCracked: PaintFloor(image, 1); PaintCrackOverlay(image); return;
        case kFloorDrain: PaintDrain(image); return;
        case kFloorRune: PaintRune(image); return;
        case kWall: PaintWall(image, 31); return;
        case kWall + 1: PaintWall(image, 37); return;
        case kWallMoss: PaintWall(image, 43); PaintMoss(image, 0.4f, 25); return;
        case kWindow: PaintWindow(image); return;
        case kWallCracked: PaintWall(image, 47); PaintCrack(image, {20, 4}, 1.2f, 8, 29); return;
        case kWallTorch: PaintTorchSconce(image); return;
        case kWallBanner: PaintBanner(image); return;
        case kWallVent: PaintVent(image); return;
        case kPillar: PaintPillar(image); return;
        case kPillarBroken: PaintBrokenPillar(image); return;
        case kBarrel: PaintBarrel(image); return;
        case kCrates: PaintCrates(image); return;
        case kBrazier: PaintBrazier(image); return;
        case kStatue: PaintStatue(image); return;
        case kTable: PaintTable(image); return;
        case kWell: PaintWell(image); return;
        case kBones: PaintBones(image); return;
        case kPuddle: PaintPuddle(image); return;
        case kRubble: PaintPebbles(image, 9, 3, 157); return;
        case kCobweb: PaintCobweb(image); return;
        case kSkull: PaintSkull(image); return;
        case kCandles: PaintCandles(image); return;
        case kMossPatch: PaintMoss(image, 0.4f, 163); return;
        case kCracks: PaintCrackOverlay(image); return;
        default: PaintFloor(image, tile); return;
    }
}

std::vector<Vec> RegularPolygon(int sides, float radius) {
    std::vector<Vec> points;
    for (int i = 0; i < sides; ++i) {
        // The half step turns a flat side to the right instead of a corner: with 8 sides the first
        // point is at 22.5 degrees. Corners lie on the circle, so the sides run slightly inside
        // it: about 22.2 at radius 24.
        float a = 2 * kPi * (i + 0.5f) / sides;
        points.push_back({radius * std::cos(a), radius * std::sin(a)});
    }
    return points;
}

// The points are relative to the tile's centre. Width and height stay 0, since a filled polygon
// replaces the rectangle.
TileShape Centred(int sides, float radius) { return {kT / 2, kT / 2, 0, 0, RegularPolygon(sides, radius)}; }

}  // namespace

// Relies on the enum's order: the floor ids are those from kFloor up to just before kWall.
bool IsFloor(int tile) { return tile >= kFloor && tile < kWall; }

std::vector<TileShape> CollisionShapes(int tile) {
    switch (tile) {
        // The window frame blocks at both sides; its glass in the middle lets light through.
        case kWindow: return {{0, 0, 10, kT, {}}, {54, 0, 10, kT, {}}};
        case kPillar: return {Centred(8, 24)};
        case kPillarBroken: return {Centred(6, 19)};
        case kBarrel: return {Centred(8, 20)};
        case kCrates: return {{7, 7, 50, 50, {}}};
        case kBrazier: return {Centred(8, 18)};
        case kStatue: return {{10, 10, 44, 44, {}}};
        case kTable: return {{4, 14, 56, 36, {}}};
        case kWell: return {Centred(10, 26)};
        default: break;
    }
    // Ids 8 to 15 block as a full square. The window is among them and must be handled in the
    // switch before this test. Ids below or from the pillar on that have no case above get no
    // shape.
    if (tile >= kWall && tile < kPillar) return {{0, 0, kT, kT, {}}};
    return {};
}

Image CrateSprite(int pixels, float bodyPixels) {
    // `pixels` should exceed `bodyPixels`, or the crate is cut at the border. The halved width is
    // the half size PaintCrate works with, and there is no contact shadow here.
    Image image(pixels, pixels);
    PaintCrate(image, bodyPixels / 2, false);
    return image;
}

Image TileSheet() {
    Image sheet(kColumns * kTilePixels, kRows * kTilePixels);
    for (int tile = 0; tile < kColumns * kRows; ++tile) {
        // A picture per tile lets painters count from 0 to 64, and shapes that run past the border
        // can't spill into a neighbour.
        Image image(kTilePixels, kTilePixels);
        PaintTile(image, tile);
        // Reading order: tile 11 is column 3 of row 1, so it starts at (192, 64).
        const int ox = (tile % kColumns) * kTilePixels, oy = (tile / kColumns) * kTilePixels;
        for (int y = 0; y < kTilePixels; ++y)
            for (int x = 0; x < kTilePixels; ++x) sheet.Set(ox + x, oy + y, image.Get(x, y));
    }
    return sheet;
}

}  // namespace assetgen::dungeon
