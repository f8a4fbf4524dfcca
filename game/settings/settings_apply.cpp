/*
 * Pushes one settings record to the mixer, the screen and the renderer, converting its values on
 * the way.
 */
#include "game/settings/settings_apply.h"

#include <cmath>

#include "engine/audio/audio_mixer.h"
#include "engine/render/screen.h"

float VolumeToDecibels(float volume) {
  // The negated test also catches NaN, which would fail a plain `volume <= 0`.
  if (!(volume > 0)) return -80.0f;  // silence, and anything below it, is the mixer's floor
  // Full volume gives 0 dB, 0.5 about -6 dB and 0.1 gives -20 dB.
  return 20.0f * std::log10(volume);
}

int VSyncCountFor(bool vsync) { return vsync ? 0 : 1; }

void ApplySettings(const SettingsData& data, engine::AudioMixer* audioMixer) {
  if (audioMixer) audioMixer->SetFloat("volume", VolumeToDecibels(data.volume));
  engine::Screen::SetFullScreen(data.fullscreen);
  if (engine::Screen::fullScreen()) {
    engine::Resolution native = engine::Screen::currentResolution();
    engine::Screen::SetResolution(native.width, native.height, true);
  }
  engine::QualitySettings::SetVSyncCount(VSyncCountFor(data.vsync));
}
