#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"

struct Mix_Chunk;

namespace engine {

// A sound held in memory in the output format, ready to play on any number of sources.
// Owned through std::shared_ptr; DestroyImmediate frees the sound and stops its plays.
class AudioClip : public Object {
 public:
  // "Sounds/click" from Sounds/click.wav or .ogg below the assets root, decoded once and shared
  // by every later load of the path. A missing or undecodable file gives one error line and none.
  static std::shared_ptr<AudioClip> Load(std::string_view path);
  // A clip from interleaved samples in [-1, 1] made in code (out-of-range values are clamped).
  // Bad shapes (no samples, 0 or more than 8 channels, absurd rate) give one error line and none.
  static std::shared_ptr<AudioClip> Create(std::string name, const std::vector<float>& samples, int channels,
                                           int frequency);

  AudioClip(std::string name, Mix_Chunk* chunk);
  ~AudioClip() override;
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  // Duration in seconds.
  float length() const;
  // The decoded sound; none once destroyed.
  Mix_Chunk* chunk() const { return chunk_; }

 protected:
  void OnDestroyRequested(bool immediate) override;

 private:
  static std::shared_ptr<AudioClip> Decode(std::string_view path);
  void Free();
  Mix_Chunk* chunk_;
};

}  // namespace engine
