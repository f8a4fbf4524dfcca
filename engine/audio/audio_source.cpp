/*
 * Plays a clip on a mixer channel borrowed from AudioSystem and keeps that channel's volume in
 * step with the source and its group. A source remembers its channel number until it is stopped,
 * even after the sound has run out, so the number may by then belong to another source. Ownership
 * is therefore checked before the channel is queried or halted. Sources holding a number are
 * listed in one shared vector, which RefreshLevels walks.
 */
#include "engine/audio/audio_source.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"

namespace engine {

namespace {
// Sources that hold a channel; a source leaves when it stops or dies.
std::vector<AudioSource*>& Playing() {
  // Room for every channel the mixer can give, so a play in a running game allocates nothing.
  static std::vector<AudioSource*> playing = [] {
    std::vector<AudioSource*> list;
    list.reserve(AudioSystem::kMaxChannelCount);
    return list;
  }();
  return playing;
}
int ToMixVolume(float level) {
  if (!(level > 0)) return 0;  // NaN too
  // Full level is MIX_MAX_VOLUME, 128, so 0.5 gives 64. Group gains can push a level above 1,
  // which is capped here.
  return static_cast<int>(std::lround(std::min(level, 1.0f) * MIX_MAX_VOLUME));
}
}  // namespace

void AudioSource::Play() {
  Stop();
  if (!clip || !clip->chunk()) return;
  if (!isActiveAndEnabled()) {
    Debug::LogWarning("AudioSource: cannot play a disabled audio source on '" + gameObject()->name + "'", this);
    return;
  }
  int channel = AudioSystem::AcquireChannel(this);
  if (channel < 0) return;
  // Set before the play starts, so the first block is not mixed at the volume the channel's last
  // user left.
  Mix_Volume(channel, ToMixVolume(TargetLevel()));
  if (Mix_PlayChannel(channel, clip->chunk(), loop ? -1 : 0) < 0) {
    Debug::LogError("AudioSource: cannot play '" + clip->name + "': " + Mix_GetError(), this);
    // channel_ is still -1 here, so a later Stop would not hand this channel back.
    AudioSystem::ReleaseChannel(channel, this);
    return;
  }
  channel_ = channel;
  Playing().push_back(this);
}

void AudioSource::Stop() {
  if (channel_ < 0) return;
  // Does nothing if another source has since taken the channel, so a late Stop cannot cut off its
  // sound.
  AudioSystem::ReleaseChannel(channel_, this);
  channel_ = -1;
  std::erase(Playing(), this);
}

bool AudioSource::isPlaying() const {
  return AudioSystem::Owns(channel_, this) && Mix_Playing(channel_) != 0;
}

float AudioSource::time() const {
  if (!isPlaying()) return 0;
  float length = clip ? clip->length() : 0;
  auto seconds = static_cast<float>(AudioSystem::PlayedSeconds(channel_));
  // The count runs on through loops: 7.5 seconds into a looping 3 second clip gives 1.5.
  return length > 0 ? std::fmod(seconds, length) : 0;
}

float AudioSource::outputLevel() const {
  // A volume of -1 makes Mix_Volume report the level without changing it.
  return isPlaying() ? static_cast<float>(Mix_Volume(channel_, -1)) / MIX_MAX_VOLUME : 0.0f;
}

float AudioSource::TargetLevel() const {
  float level = volume;
  if (outputAudioMixerGroup) level *= outputAudioMixerGroup->level();
  return level;
}

void AudioSource::RefreshLevels() {
  for (AudioSource* s : Playing())
    if (s->isPlaying()) Mix_Volume(s->channel_, ToMixVolume(s->TargetLevel()));
}

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

// Takes the source off the shared list, which would otherwise keep a dangling pointer.
AudioSource::~AudioSource() { Stop(); }

}  // namespace engine
