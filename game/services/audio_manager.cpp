/*
 * Gives each clip in audioList its own AudioSource when the object awakes, so a clip's position in
 * the list is the number PlaySound takes. With three clips the valid ids are 0 to 2; before Awake
 * there are none.
 */
#include "game/services/audio_manager.h"

#include <string>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"

void AudioManager::Awake() {
  if (!instance) instance = this;
  else if (instance.get() != this) return;  // a later copy builds nothing and is not kept
  // Without a mixer the sources get a null output group.
  engine::AudioMixerGroup* output = audioMixer ? audioMixer->masterGroup() : nullptr;
  for (const auto& clip : audioList) {
    auto* source = gameObject()->AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    source->clip = clip;
    source->outputAudioMixerGroup = output;
    sources.emplace_back(source);
  }
  engine::Object::DontDestroyOnLoad(gameObject());
}

void AudioManager::PlaySound(int id) {
  if (id < 0 || id >= static_cast<int>(sources.size()) || !sources[id]) {
    engine::Debug::LogError("AudioManager: no sound " + std::to_string(id));
    return;
  }
  sources[id]->Play();
}
