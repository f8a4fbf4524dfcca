/*
 * Mixes panned samples into a stereo float buffer, measures and adjusts its level, and writes it
 * as a WAV file. Mixing only adds, so sums may pass full scale; the normalizers scale both
 * channels by one gain, and writing clamps whatever still sticks out. Normalizing measures the
 * buffer as it stands, so later mixing or fading can move it off the target.
 */
#include "tools/assetgen/audio_buffer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>

namespace assetgen {

void AudioBuffer::Mix(long i, float value, float pan) {
    const long n = static_cast<long>(frames());
    if (loops) {
        // The remainder keeps the sign of i, hence the second step: with 100 frames, -3 becomes
        // 97. A looping buffer needs at least one frame.
        i = ((i % n) + n) % n;
    } else if (i < 0 || i >= n) {
        return;
    }
    // Maps pan to 0..90 degrees, so the squared gains have a constant sum. The factor √2 gives
    // both sides gain 1 at the centre and 1.41 at a hard side.
    const float angle = (std::clamp(pan, -1.0f, 1.0f) + 1) * 0.25f * 3.14159265f;
    left[i] += value * std::cos(angle) * 1.41421356f;
    right[i] += value * std::sin(angle) * 1.41421356f;
}

namespace {

float ToDb(float v) { return 20 * std::log10(std::max(v, 1e-9f)); }
float FromDb(float db) { return std::pow(10.0f, db / 20); }

float Peak(const AudioBuffer& b) {
    float peak = 0;
    for (size_t i = 0; i < b.frames(); ++i)
        peak = std::max({peak, std::abs(b.left[i]), std::abs(b.right[i])});
    return peak;
}

float Rms(const AudioBuffer& b) {
    double sum = 0;
    for (size_t i = 0; i < b.frames(); ++i)
        sum += static_cast<double>(b.left[i]) * b.left[i] + static_cast<double>(b.right[i]) * b.right[i];
    // Averages over both channels; the minimum of 1 gives an empty buffer 0.
    return static_cast<float>(std::sqrt(sum / (2.0 * std::max<size_t>(b.frames(), 1))));
}

void Scale(AudioBuffer& b, float gain) {
    for (size_t i = 0; i < b.frames(); ++i) {
        b.left[i] *= gain;
        b.right[i] *= gain;
    }
}

void PutLe(std::ofstream& out, uint32_t v, int bytes) {
    for (int k = 0; k < bytes; ++k) out.put(static_cast<char>((v >> (8 * k)) & 0xff));
}

}  // namespace

float PeakDb(const AudioBuffer& buffer) { return ToDb(Peak(buffer)); }
float RmsDb(const AudioBuffer& buffer) { return ToDb(Rms(buffer)); }

void FadeTail(AudioBuffer& buffer, float seconds) {
    const size_t n = std::min(buffer.frames(), static_cast<size_t>(seconds * kSampleRate));
    for (size_t k = 0; k < n; ++k) {
        const size_t i = buffer.frames() - n + k;
        // With n = 4 the gains are 0.85, 0.5, 0.15 and 0: k + 1 makes the last frame exactly the
        // silent one.
        const float gain = 0.5f + 0.5f * std::cos(3.14159265f * (k + 1) / n);
        buffer.left[i] *= gain;
        buffer.right[i] *= gain;
    }
}

void NormalizePeak(AudioBuffer& buffer, float peakDb) {
    float peak = Peak(buffer);
    if (peak > 0) Scale(buffer, FromDb(peakDb) / peak);
}

void NormalizeRms(AudioBuffer& buffer, float rmsDb, float peakLimitDb) {
    float rms = Rms(buffer), peak = Peak(buffer);
    if (rms <= 0) return;
    // The smaller gain wins. For -14 dB with a -1 dB limit, rms 0.1 and peak 0.6 ask for 2.0 and
    // 1.49, so 1.49 is used and the result stays below the target.
    Scale(buffer, std::min(FromDb(rmsDb) / rms, FromDb(peakLimitDb) / peak));
}

bool WriteWav(const std::string& path, const AudioBuffer& buffer) {
    std::ofstream out(path, std::ios::binary);
    const uint32_t channels = 2, bytesPerFrame = channels * 2;
    const uint32_t dataBytes = static_cast<uint32_t>(buffer.frames()) * bytesPerFrame;
    out.write("RIFF", 4);
    // Counts what follows this field: 4 for WAVE, 24 for the fmt chunk, 8 for the data header,
    // then the samples.
    PutLe(out, 36 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    PutLe(out, 16, 4);
    PutLe(out, 1, 2);  // PCM
    PutLe(out, channels, 2);
    PutLe(out, kSampleRate, 4);
    PutLe(out, kSampleRate * bytesPerFrame, 4);
    PutLe(out, bytesPerFrame, 2);
    PutLe(out, 16, 2);
    out.write("data", 4);
    PutLe(out, dataBytes, 4);
    for (size_t i = 0; i < buffer.frames(); ++i)
        for (float v : {buffer.left[i], buffer.right[i]}) {
            long s = std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f);
            PutLe(out, static_cast<uint32_t>(static_cast<int16_t>(s)), 2);
        }
    // Stream errors persist, so one check covers opening and all writes.
    if (!out) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace assetgen
