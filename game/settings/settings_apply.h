#pragma once

// How stored settings map onto the mixer and the renderer.

// Mixer level for a linear volume: -80 dB for silence, 20 * log10(volume) otherwise.
float VolumeToDecibels(float volume);
// The renderer's vertical-sync count for the switch; the mapping is inverted: on gives 0.
int VSyncCountFor(bool vsync);
