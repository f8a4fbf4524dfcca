// Checks the pictures and sounds the generator wrote into the build's assets folder:
// what the lighting passes and the audio player rely on, not how they look.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

// The loaders put a slash, the relative path and the extension after this folder, so callers pass
// names without an extension.
const std::string kRoot = SHADEBALL_ASSETS_DIR;

// Holds four bytes per pixel, top row first. A file that cannot be opened leaves width at 0 and
// rgba empty; At needs at least one pixel, so the tests assert the width before sampling.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;

    // Brightness (red channel, the pictures are grey) at texture coordinate (u, v),
    // v = 0 being the bottom row.
    float At(float u, float v) const {
        // At width 256, u = 0.5 gives column 128; u = 1 gives 256, which the clamp brings back to
        // 255.
        int x = std::clamp(static_cast<int>(u * width), 0, width - 1);
        // Rows are stored from the top, so v is flipped: v = 0 gives height, clamped to the last
        // row, and v = 1 gives row 0.
        int y = std::clamp(static_cast<int>((1 - v) * height), 0, height - 1);
        return rgba[(static_cast<size_t>(y) * width + x) * 4] / 255.0f;
    }
    // Looks at the alpha byte of each pixel. An empty picture also counts as opaque, one more
    // reason to assert the width first.
    bool Opaque() const {
        for (size_t i = 3; i < rgba.size(); i += 4)
            if (rgba[i] != 255) return false;
        return true;
    }
};

Picture LoadPicture(const std::string& path) {
    Picture p;
    // Receives the channel count of the file itself; the 4 passed below makes the decoder expand
    // any picture to RGBA.
    int channels = 0;
    // The deleter returns the decoder's buffer after the pixels are copied; a null result from a
    // failed decode is never passed to it.
    std::unique_ptr<uint8_t, void (*)(void*)> data(
        stbi_load((kRoot + "/" + path + ".png").c_str(), &p.width, &p.height, &channels, 4),
        stbi_image_free);
    if (data) p.rgba.assign(data.get(), data.get() + static_cast<size_t>(p.width) * p.height * 4);
    return p;
}

struct Sound {
    int channels = 0, rate = 0, bits = 0;
    std::vector<float> samples;  // interleaved

    // Samples per channel; a file whose format was not read has 0 channels and gives 0 instead of
    // a division by zero.
    size_t Frames() const { return channels ? samples.size() / channels : 0; }
    // Full scale is 0 dB and 0.5 is about -6 dB. The floor of 1e-9 makes silence -180 dB, as
    // log10(0) has no finite value.
    float PeakDb() const {
        float peak = 0;
        for (float s : samples) peak = std::max(peak, std::abs(s));
        return 20 * std::log10(std::max(peak, 1e-9f));
    }
    // Ten times the log of the mean square equals twenty times the log of its root, so no square
    // root is taken; 1e-18 is PeakDb's floor squared. Needs at least one sample.
    float RmsDb() const {
        double sum = 0;
        for (float s : samples) sum += static_cast<double>(s) * s;
        return static_cast<float>(10 * std::log10(std::max(sum / samples.size(), 1e-18)));
    }
};

// Builds the value from the lowest byte up, whatever the host's byte order: 44 AC 00 00 in hex
// becomes 0xAC44 = 44100.
uint32_t ReadLe(std::istream& in, int bytes) {
    uint32_t v = 0;
    for (int k = 0; k < bytes; ++k) v |= static_cast<uint32_t>(in.get() & 0xff) << (8 * k);
    return v;
}

// Minimal RIFF reader: the fmt chunk and the first data chunk, 16-bit PCM only.
Sound LoadSound(const std::string& path) {
    Sound s;
    std::ifstream in(kRoot + "/" + path + ".wav", std::ios::binary);
    // The fifth byte stays zero and ends the four characters read, so the tag can be compared as a
    // string.
    char tag[5] = {};
    in.read(tag, 4);
    if (std::string(tag) != "RIFF") return s;
    ReadLe(in, 4);
    in.read(tag, 4);
    if (std::string(tag) != "WAVE") return s;
    // Walks chunk by chunk until a tag cannot be read. A file without a data chunk comes back with
    // no samples, which the tests see as zero frames.
    while (in.read(tag, 4)) {
        uint32_t size = ReadLe(in, 4);
        if (std::string(tag) == "fmt ") {
            // Format code 1 is PCM. Anything else returns with channels still 0, so the tests stop
            // at their channel check.
            if (ReadLe(in, 2) != 1) return s;
            s.channels = static_cast<int>(ReadLe(in, 2));
            s.rate = static_cast<int>(ReadLe(in, 4));
            in.ignore(6);  // byte rate and block align
            s.bits = static_cast<int>(ReadLe(in, 2));
            // 16 bytes of the chunk are read by now; a longer fmt chunk has its extra bytes
            // skipped so the next tag lines up.
            in.ignore(size - 16);
        } else if (std::string(tag) == "data") {
            s.samples.resize(size / 2);
            // The cast restores the sign: FF FF is 65535 unsigned but -1 as int16_t. Dividing by
            // 32768 maps the range to -1 up to just under 1.
            for (float& v : s.samples) v = static_cast<int16_t>(ReadLe(in, 2)) / 32768.0f;
            return s;
        } else {
            in.ignore(size);
        }
    }
    return s;
}

TEST(GeneratedAssets, SpritesDecodeAndCarryTheirPixelsPerUnit) {
    struct Case {
        const char* path;
        float pixelsPerUnit;
    };
    const Case cases[] = {
        {"Sprites/paddle_p1", 200},     {"Sprites/paddle_p2", 200},  {"Sprites/ball", 200},
        {"Sprites/wall", 200},          {"Sprites/background_0", 100}, {"Sprites/background_1", 100},
        {"Sprites/marker_empty", 100},  {"Sprites/marker_full", 100}, {"Sprites/panel", 100},
        {"Sprites/button", 100},        {"Sprites/button_outline", 100}, {"Sprites/logo", 100},
        {"Sprites/icon_pause", 100},    {"Sprites/icon_gamepad", 100}, {"Sprites/pad_button_a", 100},
        {"Sprites/pad_button_b", 100},  {"Sprites/pad_button_start", 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Picture p = LoadPicture(c.path);
        ASSERT_GT(p.width, 0);
        std::ifstream side(kRoot + "/" + c.path + ".json");
        // With exceptions off, a missing or malformed side file yields a discarded value, so the
        // test fails under the sprite's trace instead of throwing.
        nlohmann::json info = nlohmann::json::parse(side, nullptr, false);
        ASSERT_FALSE(info.is_discarded());
        // The fallback of 0 matches none of the cases, so an absent key fails too.
        EXPECT_EQ(info.value("pixelsPerUnit", 0.0f), c.pixelsPerUnit);
    }
    EXPECT_EQ(LoadPicture("Sprites/background_0").width, 1920);
    EXPECT_TRUE(LoadPicture("Sprites/background_0").Opaque());
}

// Wedge apex at (0, 0), hard shadow edge along u = 0, lit edge along v = 0.
TEST(GeneratedAssets, PenumbraFadesWithTheAngleAcrossTheWedge) {
    Picture p = LoadPicture("textures/penumbra");
    ASSERT_GT(p.width, 0);
    EXPECT_TRUE(p.Opaque());
    for (float r : {0.3f, 0.6f, 0.95f}) {
        SCOPED_TRACE(r);
        EXPECT_LT(p.At(0, r), 0.02f);
        EXPECT_GT(p.At(r, 0), 0.98f);
        // Starts below any brightness so the first step passes.
        float previous = -1;
        for (int k = 0; k <= 20; ++k) {
            // Step 0 samples (0, r) on the dark edge and step 20 samples (r, 0) on the lit one, a
            // quarter turn at constant radius.
            float angle = k / 20.0f * 1.5707963f;
            float value = p.At(r * std::sin(angle), r * std::cos(angle));
            // A drop of one 8-bit level is allowed for rounding; a larger one means the fade is
            // not monotonic.
            EXPECT_GE(value, previous - 1.0f / 255) << "angle step " << k;
            previous = value;
        }
    }
    // Along one ray from the apex the value stays the same.
    EXPECT_NEAR(p.At(0.2f, 0.3f), p.At(0.6f, 0.9f), 0.03f);
}

TEST(GeneratedAssets, MaskSpritesAreSolid) {
    // Levels 0 and 1 come out of the division by 255 exactly, so the pixels can be compared
    // without a tolerance.
    for (auto [path, level] : {std::pair{"textures/white", 1.0f}, std::pair{"textures/black", 0.0f}}) {
        SCOPED_TRACE(path);
        Picture p = LoadPicture(path);
        ASSERT_GT(p.width, 0);
        EXPECT_TRUE(p.Opaque());
        for (size_t i = 0; i < p.rgba.size(); i += 4)
            ASSERT_EQ(p.rgba[i] / 255.0f, level);
    }
}

TEST(GeneratedAssets, EdgeFadesRunFromBlackAtTheOutlineToWhite) {
    for (const char* path : {"textures/shadowblur", "textures/occlusionedge", "textures/occlussionblur"}) {
        SCOPED_TRACE(path);
        Picture p = LoadPicture(path);
        ASSERT_GT(p.width, 0);
        EXPECT_TRUE(p.Opaque());
        EXPECT_LT(p.At(0.5f, 0), 0.02f);
        EXPECT_GT(p.At(0.5f, 1), 0.98f);
        // Each sample is compared with the one 0.05 below it, with no tolerance, and the left and
        // right columns must agree: the fade depends on v alone.
        for (int k = 1; k <= 20; ++k) {
            float v = k / 20.0f;
            EXPECT_GE(p.At(0.5f, v), p.At(0.5f, v - 0.05f));
            EXPECT_EQ(p.At(0, v), p.At(0.99f, v));
        }
    }
}

// Multiplied over the light buffer: bright centre, falling off, dark at the square's
// edge and corners (rotated lights fill the rest of the buffer with the corner colour).
TEST(GeneratedAssets, DefaultLightFallsOffToBlackEdges) {
    Picture p = LoadPicture("Sprites/gfx_light");
    ASSERT_GT(p.width, 0);
    EXPECT_TRUE(p.Opaque());
    EXPECT_GT(p.At(0.5f, 0.5f), 0.98f);
    for (float corner : {0.0f, 0.999f}) {
        EXPECT_EQ(p.At(corner, corner), 0);
        EXPECT_EQ(p.At(corner, 0.5f), 0);
        EXPECT_EQ(p.At(0.5f, corner), 0);
    }
    // Walks right from the centre in steps of 0.01 and allows a rise of two 8-bit levels per step.
    for (int k = 1; k < 50; ++k)
        EXPECT_LE(p.At(0.5f + k / 100.0f, 0.5f), p.At(0.5f + (k - 1) / 100.0f, 0.5f) + 2.0f / 255);
}

TEST(GeneratedAssets, SoundsArePcmAtSteadyLevelsAndStartAndEndQuietly) {
    for (const char* path : {"Sounds/click", "Sounds/point", "Sounds/victory", "Sounds/gameover"}) {
        SCOPED_TRACE(path);
        Sound s = LoadSound(path);
        ASSERT_EQ(s.channels, 2);
        EXPECT_EQ(s.rate, 44100);
        EXPECT_EQ(s.bits, 16);
        // Also guarantees that front() and back() below have a sample to return.
        ASSERT_GT(s.Frames(), 1000u);
        // Accepts peaks from about 0.67 to 0.75 of full scale.
        EXPECT_NEAR(s.PeakDb(), -3, 0.5f);
        EXPECT_LT(std::abs(s.samples.front()), 0.01f);
        EXPECT_LT(std::abs(s.samples.back()), 0.001f);
    }
}

TEST(GeneratedAssets, MusicLoopsWithoutAJumpAtTheSeam) {
    Sound s = LoadSound("Music/background");
    ASSERT_EQ(s.channels, 2);
    // At 44100 frames a second the loop must last more than 30 and less than 61 seconds.
    ASSERT_GT(s.Frames(), 30u * 44100);
    EXPECT_LT(s.Frames(), 61u * 44100);
    EXPECT_NEAR(s.RmsDb(), -14, 2);
    EXPECT_LT(s.PeakDb(), -1);
    const size_t n = s.Frames();
    for (int c = 0; c < 2; ++c) {
        std::vector<float> steps;
        for (size_t i = 1; i < n; ++i) steps.push_back(std::abs(s.samples[i * 2 + c] - s.samples[(i - 1) * 2 + c]));
        // Puts the 99.9th percentile step in its place without sorting the rest: about one step in
        // a thousand is as large or larger. The jump from the last frame to the first may not
        // exceed it, so the limit adapts to the music.
        std::nth_element(steps.begin(), steps.begin() + steps.size() * 999 / 1000, steps.end());
        const float typicalLargeStep = steps[steps.size() * 999 / 1000];
        const float seam = std::abs(s.samples[c] - s.samples[(n - 1) * 2 + c]);
        EXPECT_LE(seam, typicalLargeStep) << "channel " << c;
        // Around the seam the level changes as it does at any bar line inside the loop
        // (16 bars), not more: no gap or swell where the track starts again.
        auto ratioAt = [&](size_t at) {
            // Compares the summed level of the 4410 frames (0.1 s) before a position with that of
            // the 4410 after it. The modulo lets position 0 read its "before" part from the end of
            // the track, as the loop plays it.
            double before = 0, after = 0;
            for (size_t i = 0; i < 4410; ++i) {
                after += std::abs(s.samples[((at + i) % n) * 2 + c]);
                before += std::abs(s.samples[((at + n - 1 - i) % n) * 2 + c]);
            }
            return before / std::max(after, 1e-9);
        };
        double low = 1e9, high = 0;
        // Starts at 1 because bar 0 is the seam, which is judged against the other 15 bar lines.
        for (size_t bar = 1; bar < 16; ++bar) {
            low = std::min(low, ratioAt(n * bar / 16));
            high = std::max(high, ratioAt(n * bar / 16));
        }
        // 0.8 and 1.25 are reciprocal, so the same margin applies in both directions.
        EXPECT_GE(ratioAt(0), low * 0.8) << "channel " << c;
        EXPECT_LE(ratioAt(0), high * 1.25) << "channel " << c;
    }
}

}  // namespace
