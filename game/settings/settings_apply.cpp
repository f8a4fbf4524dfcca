#include "game/settings/settings_apply.h"

#include <cmath>

float VolumeToDecibels(float volume) {
  if (!(volume > 0)) return -80.0f;  // silence, and anything below it, is the mixer's floor
  return 20.0f * std::log10(volume);
}

int VSyncCountFor(bool vsync) { return vsync ? 0 : 1; }
