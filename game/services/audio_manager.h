#pragma once
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

// Plays the game's short sounds by number, through the mixer; kept for the whole run.
// Set audioMixer and audioList before the object comes alive: the sources are made then.
class AudioManager : public engine::Behaviour {
 public:
  static inline engine::Ref<AudioManager> instance;

  std::shared_ptr<engine::AudioMixer> audioMixer;
  std::vector<std::shared_ptr<engine::AudioClip>> audioList;
  std::vector<engine::Ref<engine::AudioSource>> sources;

  void Awake() override;
  // Plays sound `id` from its start; an id outside the list is an error line and no sound.
  void PlaySound(int id);
};
