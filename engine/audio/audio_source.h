#pragma once
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/component.h"

namespace engine {

// Plays a clip on a channel of the audio output.
// Its level is volume times the level of its mixer group (and the groups above it).
// A source with no clip, or whose clip failed to load, is silent.
class AudioSource : public Behaviour {
 public:
  std::shared_ptr<AudioClip> clip;
  float volume = 1;          // 0..1
  bool loop = false;         // read when a play starts
  bool playOnAwake = true;   // plays each time the source comes alive
  Ref<AudioMixerGroup> outputAudioMixerGroup;

  // Plays the clip from its start, cutting off a play already running.
  void Play();
  void Stop();
  bool isPlaying() const;
  // Seconds into the clip of the running play; 0 when stopped.
  float time() const;
  // The level the channel plays at now (0..1), for checks.
  float outputLevel() const;

  // Brings the channel level of every playing source up to date (the mixer and the frame call it).
  static void RefreshLevels();

  ~AudioSource() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  float TargetLevel() const;
  int channel_ = -1;
};

}  // namespace engine
