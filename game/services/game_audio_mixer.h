#pragma once
#include <memory>

#include "engine/audio/audio_mixer.h"

// The game's one mixer, shared like an asset by every scene: sounds and music are routed
// to its "Master" group, whose attenuation is exposed as "volume" for the stored setting.
std::shared_ptr<engine::AudioMixer> GameAudioMixer();
