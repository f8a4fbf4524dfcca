/*
 * Opens one SDL_mixer device and hands out its channels to audio sources. Opening happens on first
 * need, tries the real device unless headless, then falls back to the dummy driver. Each channel
 * has an owner and a byte counter, both indexed by channel number; the audio thread adds to the
 * counter, and the game thread reads it to tell how long a play has run. A channel whose sound has
 * ended keeps its old owner until it is released or given to another source.
 */
#include "engine/audio/audio_system.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <cstdint>
#include <deque>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/application.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/player_loop.h"

namespace engine {

namespace {
constexpr int kFrequency = 44100;
constexpr int kChannels = 2;
constexpr int kFirstChannelCount = 16;

// The single shared state. GrowChannels sizes owners and played together with the mixer's
// channels, so one index fits all three.
struct State {
  bool open = false;
  bool installed = false;
  int frequency = 0;
  int channels = 0;
  int bytesPerFrame = 0;
  std::vector<Ref<AudioSource>> owners;
  // Bytes each channel has mixed since its play began; a deque keeps addresses stable as it grows.
  std::deque<std::atomic<std::uint64_t>> played;
};
State& S() {
  static State s;
  return s;
}

// Runs on the audio thread for every block a channel mixes.
void CountPlayed(int, void*, int len, void* counter) {
  // Relaxed order is enough, as the count stands alone and no other data is published through it.
  static_cast<std::atomic<std::uint64_t>*>(counter)->fetch_add(static_cast<std::uint64_t>(len),
                                                                 std::memory_order_relaxed);
}

void GrowChannels(int count) {
  State& s = S();
  Mix_AllocateChannels(count);
  s.owners.resize(count);
  while (static_cast<int>(s.played.size()) < count) s.played.emplace_back(0);
}

// Initialises SDL audio with the given driver (nullptr: SDL's choice) and opens the mixer.
bool OpenWith(const char* driver) {
  // SDL picks its driver when the audio subsystem starts, so one running on a different driver has
  // to be shut down before the hint below can count.
  if (SDL_WasInit(SDL_INIT_AUDIO) && driver) {
    const char* current = SDL_GetCurrentAudioDriver();
    if (!current || SDL_strcmp(current, driver) != 0) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  if (driver) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver, SDL_HINT_OVERRIDE);
  bool ok = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 &&
            Mix_OpenAudioDevice(kFrequency, AUDIO_S16SYS, kChannels, 1024, nullptr, 0) == 0;
  // The hint is needed only while opening. Resetting it on success and failure alike keeps the
  // choice from sticking to later starts.
  if (driver) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  if (!ok) return false;
  State& s = S();
  Uint16 format = 0;
  Mix_QuerySpec(&s.frequency, &format, &s.channels);
  // Bits to bytes, times channels: 16 / 8 * 2 = 4 for 16-bit stereo.
  s.bytesPerFrame = SDL_AUDIO_BITSIZE(format) / 8 * s.channels;
  Mix_Init(MIX_INIT_OGG);
  GrowChannels(kFirstChannelCount);
  s.open = true;
  return true;
}
}  // namespace

// Costs one test once open. After a failure nothing is remembered, so the next call tries again.
bool AudioSystem::Open() {
  if (S().open) return true;
  if (!Application::isHeadless) {
    if (OpenWith(nullptr)) return true;
    Debug::LogWarning(std::string("Audio: no sound device (") + SDL_GetError() + "); sounds play silently");
  }
  if (OpenWith("dummy")) return true;
  Debug::LogError(std::string("Audio: cannot open the audio output: ") + SDL_GetError());
  return false;
}

bool AudioSystem::isOpen() { return S().open; }

std::string AudioSystem::driverName() {
  const char* name = S().open ? SDL_GetCurrentAudioDriver() : nullptr;
  return name ? name : "";
}

int AudioSystem::frequency() { return S().frequency; }
int AudioSystem::channels() { return S().channels; }
int AudioSystem::bytesPerFrame() { return S().bytesPerFrame; }

void AudioSystem::Install() {
  Open();
  State& s = S();
  // Repeated calls must not add the hook again. RefreshLevels then runs each frame and picks up
  // plain writes to a source's volume, which notify nobody.
  if (s.installed) return;
  s.installed = true;
  PlayerLoop::AddHook(LoopPhase::Present, [] { AudioSource::RefreshLevels(); });
}

int AudioSystem::AcquireChannel(AudioSource* owner) {
  if (!Open()) return -1;
  State& s = S();
  int count = static_cast<int>(s.owners.size());
  int channel = 0;
  while (channel < count && Mix_Playing(channel)) ++channel;  // a finished play frees its channel
  // All channels are busy. The count doubles from 16 up to 256, and the old count is then the
  // index of the first new channel.
  if (channel == count) {
    if (count >= AudioSystem::kMaxChannelCount) {
      Debug::LogWarning("Audio: too many sounds at once; '" + owner->gameObject()->name + "' stays silent");
      return -1;
    }
    GrowChannels(count * 2);
  }
  // Count from zero what this play produces.
  Mix_UnregisterAllEffects(channel);
  // The counter is reset while no effect is attached, so the audio thread cannot add an earlier
  // play's bytes after the reset.
  s.played[channel].store(0, std::memory_order_relaxed);
  Mix_RegisterEffect(channel, CountPlayed, nullptr, &s.played[channel]);
  // Replacing the owner is what makes Owns false for the source that used this channel before.
  s.owners[channel] = owner;
  return channel;
}

void AudioSystem::ReleaseChannel(int channel, const AudioSource* owner) {
  // Callers may hold a stale number or -1; both end here without touching the channel.
  if (!Owns(channel, owner)) return;
  Mix_HaltChannel(channel);
  S().owners[channel] = nullptr;
}

bool AudioSystem::Owns(int channel, const AudioSource* owner) {
  State& s = S();
  return channel >= 0 && channel < static_cast<int>(s.owners.size()) && s.owners[channel] == owner;
}

double AudioSystem::PlayedSeconds(int channel) {
  State& s = S();
  if (channel < 0 || channel >= static_cast<int>(s.played.size()) || s.bytesPerFrame == 0) return 0;
  auto bytes = s.played[channel].load(std::memory_order_relaxed);
  // Whole frames over the rate: 352800 bytes at 4 per frame are 88200 frames, or 2 seconds at
  // 44100 Hz. Loops are not wrapped here; AudioSource::time does that.
  return static_cast<double>(bytes / static_cast<std::uint64_t>(s.bytesPerFrame)) / s.frequency;
}

}  // namespace engine
