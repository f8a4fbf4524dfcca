#pragma once
#include <string>

namespace engine {

class AudioSource;

// The sound output: one SDL_mixer device shared by every audio source.
// Headless runs (and machines with no sound device) use SDL's dummy driver: nothing is
// heard, but channels still play at real-time pace, so what plays and at what level is real.
class AudioSystem {
 public:
  // Opens the device once; clips and sources call it on demand. False (one error line)
  // when not even the dummy driver opens.
  static bool Open();
  static bool isOpen();
  // The SDL audio driver in use ("dummy" headless), or "" while closed.
  static std::string driverName();
  // Output format, valid while open.
  static int frequency();
  static int channels();
  static int bytesPerFrame();

  // Opens the device and keeps the levels of playing sources in step with their volume
  // and mixer group every frame. Called once at start-up.
  static void Install();

  // The most sounds that play at once; a further play stays silent with a warning.
  static constexpr int kMaxChannelCount = 256;

 private:
  friend class AudioSource;
  // A mixer channel that plays nothing now, made for `owner`; -1 when none can be made.
  static int AcquireChannel(AudioSource* owner);
  static void ReleaseChannel(int channel, const AudioSource* owner);
  static bool Owns(int channel, const AudioSource* owner);
  // Seconds of sound the channel has produced since its current play began.
  static double PlayedSeconds(int channel);
};

}  // namespace engine
