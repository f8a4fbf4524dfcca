/*
 * Builds one mixer on the first call and hands out shared pointers to it from then on; "volume" is
 * exposed before any caller gets the mixer.
 */
#include "game/services/game_audio_mixer.h"

std::shared_ptr<engine::AudioMixer> GameAudioMixer() {
  static const std::shared_ptr<engine::AudioMixer> mixer = [] {
    auto m = std::make_shared<engine::AudioMixer>("GameMixer");
    m->ExposeParameter("volume", m->masterGroup());
    return m;
  }();
  return mixer;
}
