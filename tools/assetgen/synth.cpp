/*
 * Synthesizes notes sample by sample into a stereo buffer and can add reverb to the finished mix.
 * Each Play function converts the note's start and length to frames, runs its own oscillator or
 * noise source under an envelope, and hands the samples with their pan to the buffer's Mix. Random
 * values are seeded from the note itself, so the same note sounds the same on every run.
 * ApplyReverb works on what the buffer already holds and therefore belongs after the notes.
 */
#include "tools/assetgen/synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace assetgen {

namespace {

constexpr double kTwoPi = 6.283185307179586;

long ToFrame(double seconds) { return std::lround(seconds * kSampleRate); }

// Linear attack, hold until the note's length, then an exponential release.
float Envelope(double t, double length, float attack, float release) {
    float a = attack > 0 ? static_cast<float>(std::min(1.0, t / attack)) : 1.0f;
    if (t <= length) return a;
    // The time constant is a fifth of the release, so at length + release the level is down to
    // e^-5, about 0.7%. The Play functions stop there without an audible click.
    return a * static_cast<float>(std::exp(-(t - length) / (release / 5.0)));
}

// One cycle of the pad's wave: odd and even harmonics falling off fast, so it is soft.
const std::vector<float>& PadWave() {
    // Built once, on first use, then shared by all pad voices.
    static const std::vector<float> wave = [] {
        std::vector<float> w(4096);
        for (size_t i = 0; i < w.size(); ++i) {
            double phase = kTwoPi * i / w.size();
            double v = 0;
            // Amplitudes follow h^-1.8, so the second harmonic has 0.287 of the first. Ending at
            // the seventh limits aliasing on high notes.
            for (int h = 1; h <= 7; ++h) v += std::sin(phase * h) / std::pow(h, 1.8);
            w[i] = static_cast<float>(v * 0.7);
        }
        return w;
    }();
    return wave;
}

float ReadWave(const std::vector<float>& wave, double phase) {
    // Subtracting the floor wraps any phase into one cycle: 2.25 reads entry 1024 of 4096.
    // Interpolation wraps too, joining the last entry to the first.
    double pos = (phase - std::floor(phase)) * wave.size();
    size_t i = static_cast<size_t>(pos) % wave.size();
    float f = static_cast<float>(pos - std::floor(pos));
    return wave[i] + (wave[(i + 1) % wave.size()] - wave[i]) * f;
}

// Xorshift generator. The state must not be zero, or it stays zero for good; callers set the
// lowest bit of their seed for that reason.
uint32_t NextRandom(uint32_t& state) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

}  // namespace

// Note 69 is 440 Hz and 12 steps double it, so 81 gives 880 Hz.
float MidiToHz(float midi) { return 440.0f * std::pow(2.0f, (midi - 69) / 12); }

void PlayFm(AudioBuffer& out, const Note& note, const FmTone& tone) {
    const long begin = ToFrame(note.start);
    const double total = note.length + tone.release;
    const long frames = ToFrame(total);
    double carrier = 0, modulator = 0;
    for (long i = 0; i < frames; ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        // The glide, in semitones, grows linearly and is complete at the note's end: -5 over 0.03
        // s stands at -2.5 after 0.015 s. The lower bound prevents a division by zero for empty
        // notes.
        double glide = tone.glide * std::min(1.0, t / std::max(note.length, 1e-3));
        double f = MidiToHz(note.midi + static_cast<float>(glide));
        // Phase is accumulated step by step because the pitch can move; computing it as f * t
        // would bend the glide wrongly.
        carrier += f / kSampleRate;
        modulator += f * tone.ratio / kSampleRate;
        // The modulation fades over time, giving a bright attack and a purer tail.
        double index = tone.index * std::exp(-t / tone.indexDecay);
        double v = std::sin(kTwoPi * carrier + index * std::sin(kTwoPi * modulator));
        double amp = Envelope(t, note.length, tone.attack, tone.release) * std::exp(-t / tone.decay);
        out.Mix(begin + i, static_cast<float>(v * amp) * note.velocity, note.pan);
    }
}

void PlayPad(AudioBuffer& out, const Note& note, const PadTone& tone) {
    const long begin = ToFrame(note.start);
    const long frames = ToFrame(note.length + tone.release);
    const float detune[3] = {-0.07f, 0.0f, 0.07f};  // semitones
    const float pans[3] = {-0.5f, 0.0f, 0.5f};
    // Coefficient of a one-pole low-pass. At 44100 frames per second a 1500 Hz cutoff gives about
    // 0.19; a higher cutoff brings it closer to 1, which means no filtering.
    const float alpha = 1 - std::exp(-static_cast<float>(kTwoPi) * tone.cutoffHz / kSampleRate);
    uint32_t seed = static_cast<uint32_t>(note.midi * 977 + note.start * 131) | 1u;
    for (int v = 0; v < 3; ++v) {
        // Each voice starts at its own point of the cycle, so the three do not begin in step and
        // pile up.
        double phase = (NextRandom(seed) & 0xffff) / 65536.0;
        const double step = MidiToHz(note.midi + detune[v]) / kSampleRate;
        float low = 0;
        for (long i = 0; i < frames; ++i) {
            double t = static_cast<double>(i) / kSampleRate;
            phase += step;
            low += (ReadWave(PadWave(), phase) - low) * alpha;
            float amp = Envelope(t, note.length, tone.attack, tone.release);
            // Dividing by 3 keeps the voices together at one note's level. The note's pan is
            // reduced to 30% because the voices already spread by 0.5 to each side.
            out.Mix(begin + i, low * amp * note.velocity / 3, note.pan * 0.3f + pans[v]);
        }
    }
}

void PlayBass(AudioBuffer& out, const Note& note) {
    const long begin = ToFrame(note.start);
    const long frames = ToFrame(note.length + 0.12);
    const double f = MidiToHz(note.midi);
    for (long i = 0; i < frames; ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        // The pitch is constant here, so the phase can come straight from t.
        double phase = kTwoPi * f * t;
        double v = std::sin(phase) + 0.22 * std::sin(2 * phase) + 0.06 * std::sin(3 * phase);
        double amp = Envelope(t, note.length, 0.012f, 0.12f) * (0.7 + 0.3 * std::exp(-t / 0.25));
        out.Mix(begin + i, static_cast<float>(v * amp) * note.velocity, note.pan);
    }
}

void PlayTick(AudioBuffer& out, const Note& note, float brightness) {
    const long begin = ToFrame(note.start);
    const long frames = ToFrame(note.length + 0.02);
    uint32_t seed = static_cast<uint32_t>(note.start * 48611 + 7) | 1u;
    float low = 0, previous = 0;
    const float alpha = std::clamp(brightness, 0.05f, 1.0f);
    for (long i = 0; i < frames; ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        float noise = (NextRandom(seed) & 0xffff) / 32768.0f - 1;
        // At brightness 1 the filter passes the noise unchanged; smaller values smooth it and
        // darken the tick.
        low += (noise - low) * alpha;
        float high = low - previous;  // first difference: keeps the hiss, drops the rumble
        previous = low;
        // Rises over 1.5 ms, then decays to e^-3, about 5%, by the note's length, which must be
        // above zero.
        float amp = static_cast<float>(std::min(1.0, t / 0.0015) * std::exp(-t / (note.length / 3)));
        out.Mix(begin + i, high * amp * note.velocity, note.pan);
    }
}

namespace {

class Comb {
public:
    explicit Comb(size_t size) : line_(size) {}
    // Feedback delay: the oldest sample is read before its slot is overwritten, so an input
    // returns after size frames. Damping low-passes the fed-back signal, making later echoes
    // duller. Feedback must stay below 1 for the tail to die out.
    float Process(float in, float feedback, float damp) {
        float y = line_[pos_];
        store_ = y * (1 - damp) + store_ * damp;
        line_[pos_] = in + store_ * feedback;
        pos_ = (pos_ + 1) % line_.size();
        return y;
    }

private:
    std::vector<float> line_;
    size_t pos_ = 0;
    float store_ = 0;
};

class AllPass {
public:
    explicit AllPass(size_t size) : line_(size) {}
    // Smears each echo into a denser series, using a fixed feedback of 0.5.
    float Process(float in) {
        float y = line_[pos_];
        line_[pos_] = in + y * 0.5f;
        pos_ = (pos_ + 1) % line_.size();
        return y - in;
    }

private:
    std::vector<float> line_;
    size_t pos_ = 0;
};

struct Channel {
    std::vector<Comb> combs;
    std::vector<AllPass> allPasses;

    explicit Channel(size_t spread) {
        // The unequal delays keep the echoes from falling together into one audible pitch. The
        // spread lengthens each line of one channel, so left and right ring differently although
        // both are fed the same mono signal.
        for (size_t n : {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617}) combs.emplace_back(n + spread);
        for (size_t n : {556, 441, 341, 225}) allPasses.emplace_back(n + spread);
    }
    float Process(float in, const ReverbTone& tone) {
        float sum = 0;
        // Combs run side by side on a scaled-down input, as their resonances add up; the
        // all-passes then run one after another on the sum.
        for (Comb& c : combs) sum += c.Process(in * 0.03f, tone.room, tone.damp);
        for (AllPass& a : allPasses) sum = a.Process(sum);
        return sum;
    }
};

}  // namespace

void ApplyReverb(AudioBuffer& buffer, const ReverbTone& tone) {
    Channel left(0), right(23);
    const std::vector<float> dryLeft = buffer.left, dryRight = buffer.right;
    // A looping buffer is processed twice. The first lap only fills the delay lines, so the start
    // of the second already carries the reverb of the loop's end and the seam is not heard.
    const int laps = buffer.loops ? 2 : 1;
    for (int lap = 0; lap < laps; ++lap)
        for (size_t i = 0; i < buffer.frames(); ++i) {
            float mono = (dryLeft[i] + dryRight[i]) * 0.5f;
            float l = left.Process(mono, tone), r = right.Process(mono, tone);
            // Skips the output only after both channels have processed the frame, since their
            // state must advance in the first lap too.
            if (lap + 1 < laps) continue;
            buffer.left[i] = dryLeft[i] + l * tone.wet;
            buffer.right[i] = dryRight[i] + r * tone.wet;
        }
}

}  // namespace assetgen
