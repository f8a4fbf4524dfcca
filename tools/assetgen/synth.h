#pragma once
#include <vector>

#include "tools/assetgen/audio_buffer.h"

// Small instruments that render notes into an AudioBuffer, and a room reverb.
namespace assetgen {

struct Note {
    double start = 0;     // seconds
    double length = 0.5;  // seconds until release
    float midi = 69;      // pitch, fractional allowed
    float velocity = 1;
    float pan = 0;
};

float MidiToHz(float midi);

// Two-operator FM: a struck bell or a soft pluck, depending on the tone.
struct FmTone {
    float ratio = 2;        // modulator frequency / carrier frequency
    float index = 1.5f;     // modulation depth at the strike
    float indexDecay = 0.15f;  // seconds
    float decay = 0.6f;     // seconds, amplitude
    float attack = 0.004f;  // seconds
    float release = 0.08f;  // seconds, after the note's length
    float glide = 0;        // semitones of pitch change over the note's length
};
void PlayFm(AudioBuffer& out, const Note& note, const FmTone& tone);

// Warm, slowly swelling chord voice: a few detuned copies of a soft wave, low-passed.
struct PadTone {
    float attack = 0.7f, release = 1.4f;
    float cutoffHz = 1800;
};
void PlayPad(AudioBuffer& out, const Note& note, const PadTone& tone);

// Round bass: sine with a touch of second harmonic, short attack, gentle decay.
void PlayBass(AudioBuffer& out, const Note& note);

// Soft high noise tick, for a shaker on off-beats or a click's transient.
void PlayTick(AudioBuffer& out, const Note& note, float brightness);

// Stereo room reverb (comb and all-pass network). For a looping buffer the input is
// run round twice and the second lap kept, so the tail at the end flows into the start.
struct ReverbTone {
    float room = 0.82f, damp = 0.35f, wet = 0.25f;
};
void ApplyReverb(AudioBuffer& buffer, const ReverbTone& tone);

}  // namespace assetgen
