#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"

namespace engine {

class AudioMixer;

// A bus of a mixer. Its attenuation in decibels scales every source routed to it and to
// the groups below it.
class AudioMixerGroup : public Object {
 public:
  AudioMixerGroup(std::string name, AudioMixer* mixer, AudioMixerGroup* parent);

  AudioMixer* audioMixer() const { return mixer_; }
  AudioMixerGroup* parent() const { return parent_; }
  float volumeDb() const { return volumeDb_; }
  // Linear level of this group times that of every group above it.
  float level() const;

 private:
  friend class AudioMixer;
  AudioMixer* mixer_;
  AudioMixerGroup* parent_;
  float volumeDb_ = 0;
};

// A tree of groups under "Master", with named parameters exposed to code. An exposed
// parameter is a group's attenuation in decibels, clamped to [-80, 20]; -80 dB is silence.
// Owned through std::shared_ptr like other assets.
class AudioMixer : public Object {
 public:
  static constexpr float kMinDecibels = -80.0f;
  static constexpr float kMaxDecibels = 20.0f;

  explicit AudioMixer(std::string name = "AudioMixer");
  ~AudioMixer() override;

  AudioMixerGroup* masterGroup() const { return groups_.front().get(); }
  // A new group under `parent` (the master group when none).
  AudioMixerGroup* AddGroup(std::string name, AudioMixerGroup* parent = nullptr);
  // The first group with that name, or none.
  AudioMixerGroup* FindGroup(std::string_view name) const;

  // Names `group`'s attenuation as a parameter (a name already exposed is re-bound).
  void ExposeParameter(std::string name, AudioMixerGroup* group);
  // False for an unknown name or a value that is not a number (one error line).
  bool SetFloat(std::string_view name, float decibels);
  bool GetFloat(std::string_view name, float& decibels) const;

  // 10^(dB/20), and 0 at or below -80 dB.
  static float DecibelsToLevel(float decibels);

 private:
  struct Parameter {
    std::string name;
    AudioMixerGroup* group;
  };
  const Parameter* FindParameter(std::string_view name) const;
  std::vector<std::unique_ptr<AudioMixerGroup>> groups_;
  std::vector<Parameter> parameters_;
};

}  // namespace engine
