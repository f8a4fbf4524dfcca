#pragma once
#include <string>
#include <vector>

namespace assetgen {

constexpr int kSampleRate = 44100;

// Stereo samples in -1..1. A looping buffer wraps notes that run past its end
// back to its start, so the loop sounds as if it had always been playing.
struct AudioBuffer {
    std::vector<float> left, right;
    bool loops = false;

    explicit AudioBuffer(size_t frames, bool looping = false)
        : left(frames), right(frames), loops(looping) {}
    size_t frames() const { return left.size(); }
    // Mixes a sample at frame i with the given pan (-1 left .. 1 right, equal power).
    void Mix(long i, float value, float pan);
};

float PeakDb(const AudioBuffer& buffer);
float RmsDb(const AudioBuffer& buffer);
// Fades the last `seconds` out smoothly, so a cut tail ends without a click.
void FadeTail(AudioBuffer& buffer, float seconds);
// Scales so the peak sits at `peakDb`.
void NormalizePeak(AudioBuffer& buffer, float peakDb);
// Scales towards `rmsDb` without letting the peak pass `peakLimitDb`.
void NormalizeRms(AudioBuffer& buffer, float rmsDb, float peakLimitDb);

// 16-bit PCM WAV, 44.1 kHz, two channels.
bool WriteWav(const std::string& path, const AudioBuffer& buffer);

}  // namespace assetgen
