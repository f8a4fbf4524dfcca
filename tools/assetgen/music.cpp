#include "tools/assetgen/music.h"

#include <array>
#include <cmath>

#include "tools/assetgen/synth.h"

namespace assetgen {

namespace {

// 90 beats per minute makes a beat exactly 29400 frames, so the loop length is exact.
constexpr double kBeat = 60.0 / 90.0;
constexpr double kBar = 4 * kBeat;
constexpr int kBars = 16;

struct Chord {
    float bass;
    std::array<float, 4> tones;  // pad voicing, low to high
};

// Two eight-bar phrases in D major; the second walks the bass upwards.
constexpr std::array<Chord, kBars> kSong = {{
    {38, {54, 57, 61, 64}},  // Dmaj9
    {35, {54, 57, 62, 64}},  // Bm11
    {31, {59, 62, 66, 69}},  // Gmaj9
    {33, {55, 59, 62, 64}},  // A9sus
    {42, {57, 61, 64, 66}},  // Dmaj7/F#
    {40, {55, 59, 62, 66}},  // Em9
    {43, {54, 59, 62, 69}},  // Gmaj7
    {45, {55, 61, 64, 69}},  // A7
    {38, {54, 57, 61, 64}},
    {35, {54, 57, 62, 66}},
    {31, {59, 62, 66, 71}},
    {33, {55, 59, 62, 67}},
    {42, {57, 61, 64, 69}},
    {40, {55, 59, 62, 67}},
    {43, {54, 59, 62, 66}},
    {45, {55, 61, 64, 67}},
}};

void Pads(AudioBuffer& out) {
    for (int bar = 0; bar < kBars; ++bar)
        for (float m : kSong[bar].tones)
            PlayPad(out, {bar * kBar, kBar, m, 0.16f, 0}, {0.9f, 1.8f, 1500});
}

void Bass(AudioBuffer& out) {
    for (int bar = 0; bar < kBars; ++bar) {
        const double t = bar * kBar;
        const float root = kSong[bar].bass;
        PlayBass(out, {t, kBeat * 1.45, root, 0.36f, 0});
        PlayBass(out, {t + kBeat * 1.5, kBeat * 0.45, root, 0.24f, 0});
        PlayBass(out, {t + kBeat * 2.0, kBeat * 1.9, root + 7, 0.3f, 0});
    }
}

// Eighth notes over the chord an octave up, bouncing between the speakers. The
// first two bars of each phrase play quarter notes so the loop breathes.
void Arpeggio(AudioBuffer& out) {
    const FmTone pluck{2.0f, 1.1f, 0.09f, 0.5f, 0.004f, 0.35f, 0};
    const std::array<int, 8> first = {0, 1, 2, 3, 2, 1, 3, 1};
    const std::array<int, 8> second = {0, 2, 1, 3, 0, 3, 2, 1};
    for (int bar = 0; bar < kBars; ++bar) {
        const auto& pattern = bar < 8 ? first : second;
        const bool sparse = bar % 8 < 2;
        for (int step = 0; step < 8; ++step) {
            if (sparse && step % 2) continue;
            float m = kSong[bar].tones[pattern[step]] + 12;
            float pan = step % 2 ? 0.45f : -0.45f;
            float velocity = step % 4 == 0 ? 0.16f : 0.11f;
            PlayFm(out, {bar * kBar + step * kBeat * 0.5, kBeat * 0.4, m, velocity, pan}, pluck);
        }
    }
}

void Shaker(AudioBuffer& out) {
    for (int bar = 8; bar < kBars; ++bar)
        for (int step = 0; step < 8; ++step) {
            float velocity = step % 2 ? 0.05f : 0.025f;
            PlayTick(out, {bar * kBar + step * kBeat * 0.5, 0.06, 0, velocity, 0.25f}, 0.7f);
        }
}

}  // namespace

bool WriteMusic(const std::string& root) {
    AudioBuffer out(static_cast<size_t>(std::lround(kBars * kBar * kSampleRate)), true);
    Pads(out);
    Bass(out);
    Arpeggio(out);
    Shaker(out);
    ApplyReverb(out, {0.86f, 0.45f, 0.3f});
    NormalizeRms(out, -14, -3);
    return WriteWav(root + "/Music/background.wav", out);
}

}  // namespace assetgen
