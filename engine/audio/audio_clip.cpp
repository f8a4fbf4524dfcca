/*
 * Makes SDL_mixer chunks from sound files or from float samples and owns them for as long as a
 * clip lives. Both ways in open the audio output first, because a chunk is stored in the output's
 * format and cannot be made before that format is known. Files go through a cache keyed by path,
 * while clips made from samples do not. The chunk is freed either on an explicit destroy or in the
 * destructor, and the pointer is cleared so that the second of the two does nothing.
 */
#include "engine/audio/audio_clip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/core/debug.h"
#include "engine/core/resource_cache.h"
#include "engine/core/resources.h"

namespace engine {

namespace {
constexpr int kMaxFrequency = 384000;

// Converts interleaved float samples to the output format; none on failure.
Mix_Chunk* ConvertToOutput(const std::vector<float>& samples, int channels, int frequency) {
  // Asks for the format the device really has, so the mixer must be open by now. Create sees to
  // that.
  Uint16 format = 0;
  int outFrequency = 0, outChannels = 0;
  Mix_QuerySpec(&outFrequency, &format, &outChannels);
  SDL_AudioStream* stream = SDL_NewAudioStream(AUDIO_F32SYS, static_cast<Uint8>(channels), frequency, format,
                                               static_cast<Uint8>(outChannels), outFrequency);
  if (!stream) return nullptr;
  // Works on a copy, as the caller's samples are const. NaN needs its own test because std::clamp
  // would pass it through: 1.5 becomes 1, while NaN and infinities become 0.
  std::vector<float> clean(samples.size());
  std::transform(samples.begin(), samples.end(), clean.begin(),
                 [](float v) { return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f; });
  Mix_Chunk* chunk = nullptr;
  // The flush marks the end of input, so samples the stream still holds back for resampling are
  // counted by SDL_AudioStreamAvailable below.
  if (SDL_AudioStreamPut(stream, clean.data(), static_cast<int>(clean.size() * sizeof(float))) == 0 &&
      SDL_AudioStreamFlush(stream) == 0) {
    int bytes = SDL_AudioStreamAvailable(stream);
    auto* buffer = static_cast<Uint8*>(SDL_malloc(static_cast<size_t>(std::max(bytes, 1))));
    chunk = static_cast<Mix_Chunk*>(SDL_malloc(sizeof(Mix_Chunk)));
    if (buffer && chunk) {
      // allocated = 1: Mix_FreeChunk releases the buffer with SDL_free.
      *chunk = Mix_Chunk{1, buffer, static_cast<Uint32>(SDL_AudioStreamGet(stream, buffer, bytes)), MIX_MAX_VOLUME};
    } else {
      // One of the two allocations may have succeeded, so both are released. SDL_free ignores
      // null.
      SDL_free(buffer);
      SDL_free(chunk);
      chunk = nullptr;
    }
  }
  SDL_FreeAudioStream(stream);
  return chunk;
}
}  // namespace

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view path) {
  static ResourceCache<AudioClip> cache;
  // The first function tells the cache whether a clip still has its sound, which is no longer so
  // after OnDestroyRequested. The second does the decoding.
  return cache.Get(path, [](const AudioClip& c) { return c.chunk() != nullptr; }, [path] { return Decode(path); });
}

std::shared_ptr<AudioClip> AudioClip::Decode(std::string_view path) {
  auto file = Resources::Resolve(path, {".wav", ".ogg"});
  if (!file) return nullptr;  // Resolve has said why
  if (!AudioSystem::Open()) return nullptr;
  Mix_Chunk* chunk = Mix_LoadWAV(file->string().c_str());
  if (!chunk) {
    Debug::LogError("AudioClip: cannot decode '" + std::string(path) + "': " + Mix_GetError());
    return nullptr;
  }
  // The clip is named after the last part of the path: "Sounds/click" gives "click", and a path
  // with no slash is used whole.
  auto slash = path.find_last_of('/');
  return std::make_shared<AudioClip>(std::string(slash == std::string_view::npos ? path : path.substr(slash + 1)),
                                     chunk);
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, const std::vector<float>& samples, int channels,
                                             int frequency) {
  // The channel count is checked before the remainder is taken, so there is no division by zero.
  // Five samples for two channels are refused, as the last frame would be incomplete.
  if (samples.empty() || channels < 1 || channels > 8 || frequency < 1 || frequency > kMaxFrequency ||
      samples.size() % static_cast<size_t>(channels) != 0) {
    Debug::LogError("AudioClip: '" + name + "' has no usable samples (" + std::to_string(samples.size()) +
                    " samples, " + std::to_string(channels) + " channels, " + std::to_string(frequency) + " Hz)");
    return nullptr;
  }
  if (!AudioSystem::Open()) return nullptr;
  Mix_Chunk* chunk = ConvertToOutput(samples, channels, frequency);
  if (!chunk) {
    Debug::LogError("AudioClip: cannot convert '" + name + "': " + SDL_GetError());
    return nullptr;
  }
  return std::make_shared<AudioClip>(std::move(name), chunk);
}

AudioClip::AudioClip(std::string name, Mix_Chunk* chunk) : Object(std::move(name)), chunk_(chunk) {}

AudioClip::~AudioClip() { Free(); }

float AudioClip::length() const {
  int frame = AudioSystem::bytesPerFrame();
  // bytesPerFrame is 0 until the output has been opened, so this also guards the division.
  if (!chunk_ || frame == 0) return 0;
  // Whole frames divided by the rate: at 4 bytes per frame and 44100 Hz, 176400 bytes are 44100
  // frames, or 1 second.
  return static_cast<float>(chunk_->alen / frame) / static_cast<float>(AudioSystem::frequency());
}

// Holders of the shared pointer keep a valid object whose chunk() is now null, which
// AudioSource::Play treats as nothing to play.
void AudioClip::OnDestroyRequested(bool) {
  Free();
  ReleaseIdentity();
}

void AudioClip::Free() {
  // Mix_FreeChunk halts every channel still playing the chunk first.
  if (chunk_) Mix_FreeChunk(chunk_);
  chunk_ = nullptr;
}

}  // namespace engine
