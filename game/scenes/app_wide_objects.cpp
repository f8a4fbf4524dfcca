#include "game/scenes/app_wide_objects.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "game/services/audio_manager.h"
#include "game/services/dont_destroy.h"
#include "game/services/game_audio_mixer.h"

using engine::GameObject;

void BuildAudioManager() {
  GameObject* go = GameObject::Create("AudioManager");
  go->SetActive(false);  // its sources are made when it comes alive, with its clips in place
  auto* manager = go->AddComponent<AudioManager>();
  manager->audioMixer = GameAudioMixer();
  manager->audioList = {engine::AudioClip::Load("Sounds/click")};
  go->SetActive(true);
}

void BuildBackgroundMusic() {
  GameObject* music = GameObject::Create("BackgroundMusic");
  music->tag = "Music";
  music->SetActive(false);
  // First, so that a copy removes itself before its source can start the track again.
  music->AddComponent<DontDestroy>();
  auto* source = music->AddComponent<engine::AudioSource>();
  source->clip = engine::AudioClip::Load("Music/background");
  source->loop = true;
  source->volume = 0.8f;
  source->outputAudioMixerGroup = GameAudioMixer()->masterGroup();
  music->SetActive(true);
}
