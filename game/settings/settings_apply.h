#pragma once
#include "game/settings/settings_data.h"

namespace engine {
class AudioMixer;
}

// How stored settings reach the mixer, the display and the renderer.

// Mixer level for a linear volume: -80 dB for silence, 20 * log10(volume) otherwise.
float VolumeToDecibels(float volume);
// The renderer's vertical-sync count for the switch; the mapping is inverted: on gives 0.
int VSyncCountFor(bool vsync);

// Volume on the mixer's "volume" parameter, then full screen (at the display's native size),
// then vertical sync. A missing mixer skips the volume step.
void ApplySettings(const SettingsData& data, engine::AudioMixer* audioMixer);
