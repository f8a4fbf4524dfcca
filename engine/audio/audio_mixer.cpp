/*
 * Keeps a tree of volume groups and turns their decibel settings into linear levels. The mixer
 * owns the groups in a flat list, and each group points up to its parent, so a level is worked out
 * by walking to the root when asked. Setting an exposed parameter changes its group and at once
 * refreshes the sources that are playing.
 */
#include "engine/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/debug.h"

namespace engine {

AudioMixerGroup::AudioMixerGroup(std::string name, AudioMixer* mixer, AudioMixerGroup* parent)
    : Object(std::move(name)), mixer_(mixer), parent_(parent) {}

float AudioMixerGroup::level() const {
  float level = 1;
  // Levels multiply along the way up: a group at -20 dB under a master at -20 dB gives 0.1 * 0.1 =
  // 0.01.
  for (const AudioMixerGroup* g = this; g; g = g->parent_) level *= AudioMixer::DecibelsToLevel(g->volumeDb_);
  return level;
}

AudioMixer::AudioMixer(std::string name) : Object(std::move(name)) {
  // The master must stay the first entry, since masterGroup() returns the front of the list.
  groups_.push_back(std::make_unique<AudioMixerGroup>("Master", this, nullptr));
}

// Sources routed here fall back to their own volume from the next frame.
AudioMixer::~AudioMixer() = default;

AudioMixerGroup* AudioMixer::AddGroup(std::string name, AudioMixerGroup* parent) {
  // A null parent, or one from another mixer, is not found here and the new group goes under the
  // master.
  bool ours = std::any_of(groups_.begin(), groups_.end(), [parent](auto& g) { return g.get() == parent; });
  groups_.push_back(std::make_unique<AudioMixerGroup>(std::move(name), this, ours ? parent : masterGroup()));
  return groups_.back().get();
}

AudioMixerGroup* AudioMixer::FindGroup(std::string_view name) const {
  for (auto& g : groups_)
    if (g->name == name) return g.get();
  return nullptr;
}

void AudioMixer::ExposeParameter(std::string name, AudioMixerGroup* group) {
  if (!group || group->mixer_ != this) {
    Debug::LogError("AudioMixer: '" + name + "' must name a group of mixer '" + this->name + "'");
    return;
  }
  // Removing the old binding first keeps names unique. It must also come before the push below,
  // which moves the name away.
  std::erase_if(parameters_, [&name](const Parameter& p) { return p.name == name; });
  parameters_.push_back({std::move(name), group});
}

// The result points into the vector, so it is good only until the next ExposeParameter.
const AudioMixer::Parameter* AudioMixer::FindParameter(std::string_view name) const {
  auto it = std::find_if(parameters_.begin(), parameters_.end(), [name](const Parameter& p) { return p.name == name; });
  return it == parameters_.end() ? nullptr : &*it;
}

bool AudioMixer::SetFloat(std::string_view name, float decibels) {
  const Parameter* p = FindParameter(name);
  if (!p) return false;
  // std::clamp would let NaN through, so it is refused here and the old value stays.
  if (std::isnan(decibels)) {
    Debug::LogError("AudioMixer: '" + std::string(name) + "' set to a value that is not a number; kept");
    return false;
  }
  p->group->volumeDb_ = std::clamp(decibels, kMinDecibels, kMaxDecibels);
  AudioSource::RefreshLevels();
  return true;
}

bool AudioMixer::GetFloat(std::string_view name, float& decibels) const {
  const Parameter* p = FindParameter(name);
  if (!p) return false;
  decibels = p->group->volumeDb_;
  return true;
}

float AudioMixer::DecibelsToLevel(float decibels) {
  // Written as a negated comparison so that NaN gives silence too. Above the floor, 0 dB gives 1
  // and 20 dB gives 10.
  if (!(decibels > kMinDecibels)) return 0;
  return std::pow(10.0f, std::min(decibels, kMaxDecibels) / 20.0f);
}

}  // namespace engine
