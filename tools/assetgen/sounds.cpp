/*
 * Composes four short effects from timed notes and writes each as a WAV file. A builder sizes its
 * buffer in seconds times the sample rate, layers synth notes into it and, except for the click,
 * finishes with reverb. Write then applies the closing steps common to all four and saves the
 * result.
 */
#include "tools/assetgen/sounds.h"

#include "tools/assetgen/synth.h"

namespace assetgen {

namespace {

constexpr float kEffectPeakDb = -3;

AudioBuffer Click() {
    AudioBuffer out(static_cast<size_t>(kSampleRate * 0.12));
    const FmTone blip{1.5f, 1.2f, 0.01f, 0.022f, 0.001f, 0.02f, -5};
    PlayFm(out, {0, 0.03, 88, 1.0f, 0}, blip);
    PlayTick(out, {0, 0.012, 0, 0.25f, 0}, 0.5f);
    return out;
}

// A bright two-note chime, the second a fifth above.
AudioBuffer Point() {
    AudioBuffer out(static_cast<size_t>(kSampleRate * 1.1));
    const FmTone bell{2.0f, 1.8f, 0.12f, 0.35f, 0.002f, 0.3f, 0};
    PlayFm(out, {0.00, 0.25, 81, 0.8f, -0.2f}, bell);
    PlayFm(out, {0.09, 0.45, 88, 0.9f, 0.2f}, bell);
    ApplyReverb(out, {0.78f, 0.4f, 0.3f});
    return out;
}

const FmTone kPluck{1.0f, 2.2f, 0.08f, 0.45f, 0.003f, 0.25f, 0};
const FmTone kSparkle{3.0f, 0.7f, 0.08f, 0.4f, 0.002f, 0.3f, 0};

// Rising major arpeggio landing on a held chord with a sparkle on top.
AudioBuffer Victory() {
    AudioBuffer out(static_cast<size_t>(kSampleRate * 2.6));
    const float run[] = {72, 76, 79, 84};
    // Notes start 0.11 s apart while the pan moves from left to right: -0.3, -0.1, 0.1, 0.3.
    for (int i = 0; i < 4; ++i)
        PlayFm(out, {i * 0.11, 0.12, run[i], 0.8f, -0.3f + i * 0.2f}, kPluck);
    // Pitch sets the pan, spreading the chord from -0.5 for note 72 to 0.5 for note 84.
    for (float m : {72.0f, 76.0f, 79.0f, 84.0f})
        PlayFm(out, {0.48, 0.9, m, 0.45f, (m - 78) / 12}, {1.0f, 1.6f, 0.2f, 1.1f, 0.004f, 0.5f, 0});
    // Pads and bass enter at 0.44 s, just before the last run note ends at 0.33 + 0.12 = 0.45 s,
    // so no gap opens ahead of the chord at 0.48 s.
    PlayPad(out, {0.44, 0.9, 60, 0.5f, 0}, {0.05f, 0.8f, 2400});
    PlayPad(out, {0.44, 0.9, 67, 0.4f, 0}, {0.05f, 0.8f, 2400});
    PlayBass(out, {0.44, 0.8, 48, 0.5f, 0});
    const float sparkle[] = {91, 88, 96, 91};
    // The sparkle pans from 0.5 down to -0.4, against the direction of the opening run.
    for (int i = 0; i < 4; ++i)
        PlayFm(out, {0.62 + i * 0.09, 0.08, sparkle[i], 0.25f, 0.5f - i * 0.3f}, kSparkle);
    ApplyReverb(out, {0.8f, 0.35f, 0.28f});
    return out;
}

// Falling minor line sinking onto a soft low chord.
AudioBuffer GameOver() {
    AudioBuffer out(static_cast<size_t>(kSampleRate * 2.6));
    const float fall[] = {67, 63, 60};
    for (int i = 0; i < 3; ++i)
        PlayFm(out, {i * 0.24, 0.2, fall[i], 0.8f, 0.3f - i * 0.3f}, {1.0f, 1.4f, 0.1f, 0.6f, 0.006f, 0.2f, 0});
    const FmTone sink{1.0f, 1.0f, 0.3f, 1.2f, 0.01f, 0.5f, -0.6f};
    // Low notes sit left and high ones right: 55 pans to -0.5, 60 to the centre, 63 to 0.3.
    for (float m : {55.0f, 60.0f, 63.0f})
        PlayFm(out, {0.74, 1.0, m, 0.45f, (m - 60) / 10}, sink);
    PlayPad(out, {0.72, 0.9, 48, 0.45f, 0}, {0.08f, 0.9f, 1200});
    PlayBass(out, {0.72, 0.9, 36, 0.45f, 0});
    ApplyReverb(out, {0.8f, 0.45f, 0.25f});
    return out;
}

// The buffer comes in by value, so it can be changed in place. Fading comes before the level step
// so that the level is set on the samples that are really written.
bool Write(const std::string& root, const std::string& path, AudioBuffer buffer) {
    FadeTail(buffer, 0.08f);
    NormalizePeak(buffer, kEffectPeakDb);
    return WriteWav(root + "/" + path + ".wav", buffer);
}

}  // namespace

bool WriteSounds(const std::string& root) {
    bool ok = Write(root, "Sounds/click", Click());
    ok &= Write(root, "Sounds/point", Point());
    ok &= Write(root, "Sounds/victory", Victory());
    ok &= Write(root, "Sounds/gameover", GameOver());
    return ok;
}

}  // namespace assetgen
