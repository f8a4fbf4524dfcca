/*
 * Checks audio playback on the dummy driver, from volume levels through mixer groups to looping,
 * stopping, destruction and the loading of sound files. The base fixture opens the audio system in
 * headless mode and clears the world after each test, which disposes of the speakers the tests
 * create. Clips come from a generated tone or from files, which the derived fixture writes to a
 * scratch folder that it makes the resource root. Levels are compared right after a change, while
 * checks on the play position or on a natural end poll, because the audio thread moves on by
 * itself. A LogCapture has to exist before the calls whose messages it counts.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/application.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "engine/core/world.h"

using namespace engine;

namespace {

class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before Open, so that the system comes up on the dummy driver and needs no sound
    // hardware. If Open fails, the ASSERT keeps the test body from running.
    Application::isHeadless = true;
    ASSERT_TRUE(AudioSystem::Open());
  }
  void TearDown() override { World::Clear(); }

  // A sine tone made in code.
  static std::shared_ptr<AudioClip> Tone(float seconds, int channels = 1, int frequency = 22050) {
    // The cast cuts to whole frames before multiplying by the channels, so the samples always
    // divide evenly: 0.05 s at 22050 Hz is 1102 frames, or 2204 samples in stereo.
    std::vector<float> samples(static_cast<size_t>(seconds * frequency) * channels);
    // The integer division gives all channels of a frame the same value. A step of 0.05 radians
    // per frame is about 175 Hz at the default frequency.
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = 0.5f * std::sin(static_cast<float>(i / channels) * 0.05f);
    return AudioClip::Create("tone", samples, channels, frequency);
  }
  // The source is returned without Play being called, and the clip may be null. The pointer is
  // good only until its object is destroyed, at the latest by the World::Clear in TearDown.
  static AudioSource* Source(std::shared_ptr<AudioClip> clip, bool loop) {
    auto* go = GameObject::Create("speaker");
    auto* s = go->AddComponent<AudioSource>();
    s->clip = std::move(clip);
    s->loop = loop;
    return s;
  }
  // The dummy driver plays in real time: wait (up to 3 s) for the audio thread to get there.
  static bool WaitFor(const std::function<bool()>& done) {
    // The condition is tested before the deadline, so one that already holds returns true without
    // sleeping. The steady clock keeps the limit unaffected by changes to the system time.
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }
};

TEST_F(AudioTest, HeadlessUsesTheDummyDriver) {
  EXPECT_EQ(AudioSystem::driverName(), "dummy");
  EXPECT_GT(AudioSystem::frequency(), 0);
  EXPECT_GT(AudioSystem::bytesPerFrame(), 0);
}

TEST_F(AudioTest, ExposedVolumeMapsDecibelsToLevel) {
  AudioMixer mixer("Main");
  mixer.ExposeParameter("volume", mixer.masterGroup());
  // The level is 10^(dB/20), so -6.0206 gives 0.5 and 20 gives 10. Settings are clamped to -80..20
  // and read back clamped, as -200 and 45 show. At -80 the level is exactly 0, not the 0.0001 of
  // the formula.
  struct Case {
    float set, readBack, level;
  } cases[] = {
      {0, 0, 1},         {-80, -80, 0},   {-6.0206f, -6.0206f, 0.5f}, {20, 20, 10},
      {-2.4988f, -2.4988f, 0.75f},       {-200, -80, 0},             {45, 20, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set);
    ASSERT_TRUE(mixer.SetFloat("volume", c.set));
    // A value no clamped setting can have, so a GetFloat that left it untouched would fail the
    // comparison.
    float db = 1234;
    ASSERT_TRUE(mixer.GetFloat("volume", db));
    EXPECT_NEAR(db, c.readBack, 1e-4f);
    EXPECT_NEAR(mixer.masterGroup()->level(), c.level, 1e-4f);
  }
  EXPECT_GT(AudioMixer::DecibelsToLevel(-79.99f), 0.0f);  // only -80 and below is silence
}

TEST_F(AudioTest, MixerRejectsUnknownNamesAndNaN) {
  AudioMixer mixer;
  mixer.ExposeParameter("volume", mixer.masterGroup());
  mixer.SetFloat("volume", -12);
  LogCapture log;
  EXPECT_FALSE(mixer.SetFloat("pitch", 3));
  // A failed read must leave the caller's variable alone, so it starts at a value that is never
  // set on the mixer.
  float db = 7;
  EXPECT_FALSE(mixer.GetFloat("pitch", db));
  EXPECT_EQ(db, 7);
  EXPECT_FALSE(mixer.SetFloat("volume", std::nanf("")));
  mixer.GetFloat("volume", db);
  EXPECT_EQ(db, -12);
  // The three refused calls log one error between them, so at least two report only through their
  // return value.
  EXPECT_EQ(log.Count(LogType::Error), 1);
}

TEST_F(AudioTest, ChannelLevelFollowsSourceVolumeAndGroupChain) {
  AudioMixer mixer;
  AudioMixerGroup* sfx = mixer.AddGroup("SFX");
  mixer.ExposeParameter("volume", mixer.masterGroup());
  mixer.ExposeParameter("sfx", sfx);
  AudioSource* s = Source(Tone(2), true);
  s->outputAudioMixerGroup = sfx;
  s->volume = 0.5f;
  s->Play();
  ASSERT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->outputLevel(), 0.5f, 1.0f / 128);

  mixer.SetFloat("volume", -6.0206f);  // applies at once to what plays
  // Levels multiply along the chain: source 0.5 × master 0.5 = 0.25, and halving the SFX group as
  // well gives 0.125. The tolerance leaves room for a level rounded to 128 steps.
  EXPECT_NEAR(s->outputLevel(), 0.25f, 1.0f / 128);
  mixer.SetFloat("sfx", -6.0206f);
  EXPECT_NEAR(s->outputLevel(), 0.125f, 1.0f / 128);
  mixer.SetFloat("volume", -80);
  EXPECT_EQ(s->outputLevel(), 0.0f);
  EXPECT_TRUE(s->isPlaying());  // silent, still playing

  // Back to full volume everywhere, without another Play, to show that silence did not stop the
  // channel or stick to it.
  s->volume = 1;
  mixer.SetFloat("volume", 0);
  mixer.SetFloat("sfx", 0);
  EXPECT_NEAR(s->outputLevel(), 1.0f, 1.0f / 128);
}

TEST_F(AudioTest, PlayRestartsFromTheStart) {
  AudioSource* s = Source(Tone(2), true);
  s->Play();
  // Passing 0.25 s first and then reading under 0.15 s tells a restart from a continued play. The
  // 2 s tone is long enough that looping round is no likely cause of the drop.
  ASSERT_TRUE(WaitFor([s] { return s->time() > 0.25f; }));
  s->Play();
  EXPECT_TRUE(s->isPlaying());
  EXPECT_LT(s->time(), 0.15f);
}

TEST_F(AudioTest, OneShotEndsAndStopEndsAPlay) {
  AudioSource* once = Source(Tone(0.05f), false);
  once->Play();
  EXPECT_TRUE(once->isPlaying());
  EXPECT_TRUE(WaitFor([once] { return !once->isPlaying(); }));
  EXPECT_EQ(once->time(), 0);

  AudioSource* looped = Source(Tone(0.05f), true);
  looped->Play();
  // Three times the length of the tone, so a source that ignored the loop flag would have ended by
  // now.
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  EXPECT_TRUE(looped->isPlaying());
  looped->Stop();
  EXPECT_FALSE(looped->isPlaying());
}

TEST_F(AudioTest, PlayOnAwakeAndDisabling) {
  auto* go = GameObject::Create("music");
  // Inactive while the component is added, so the clip and loop flag are in place when activation
  // starts the play. No Play call is made before the first check.
  go->SetActive(false);
  auto* s = go->AddComponent<AudioSource>();
  s->clip = Tone(1);
  s->loop = true;
  go->SetActive(true);
  EXPECT_TRUE(s->isPlaying());
  go->SetActive(false);
  EXPECT_FALSE(s->isPlaying());

  LogCapture log;
  // Play on a source whose object is inactive starts nothing and logs one warning.
  s->Play();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(log.Count(LogType::Warning), 1);
}

TEST_F(AudioTest, ManySourcesPlayAtOnce) {
  auto clip = Tone(1);
  std::vector<AudioSource*> sources;
  // All 40 share one clip and loop, so none can run out before the last is started and checked.
  for (int i = 0; i < 40; ++i) sources.push_back(Source(clip, true));
  for (auto* s : sources) s->Play();
  for (auto* s : sources) EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioTest, DestroyingAPlayingClipOrSourceIsSafe) {
  auto clip = Tone(1);
  AudioSource* s = Source(clip, true);
  s->Play();
  // The local shared_ptr still holds the clip when it is destroyed, so the Ref turning false
  // follows the engine's destruction, not the release of the memory.
  Ref<AudioClip> ref(clip.get());
  Object::DestroyImmediate(clip.get());
  EXPECT_FALSE(ref);
  EXPECT_FALSE(s->isPlaying());
  s->Play();  // silent now
  EXPECT_FALSE(s->isPlaying());

  AudioSource* other = Source(Tone(1), true);
  other->Play();
  Object::DestroyImmediate(other->gameObject());
  // A new source must still be able to start after a playing one was destroyed along with its
  // object.
  AudioSource* next = Source(Tone(1), true);
  next->Play();
  EXPECT_TRUE(next->isPlaying());
}

// Resource files in a scratch assets root.
class AudioFileTest : public AudioTest {
 protected:
  void SetUp() override {
    AudioTest::SetUp();
    oldRoot_ = Resources::root();
    // The process id keeps test processes running at the same time out of each other's files.
    root_ = std::filesystem::temp_directory_path() / ("shadeball_audio_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root_ / "Sounds");
    Resources::SetRoot(root_);
  }
  void TearDown() override {
    // The root is put back before the folder goes, so the resources never point at a deleted
    // folder.
    Resources::SetRoot(oldRoot_);
    std::filesystem::remove_all(root_);
    AudioTest::TearDown();
  }
  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(root_ / "Sounds" / name, std::ios::binary) << bytes;
  }
  // A 16-bit mono PCM file.
  static std::string Wav(int frames, int frequency) {
    // WAV numbers are little-endian, so the low byte comes first whatever the machine's own order.
    auto u32 = [](std::uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto u16 = [](std::uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    std::uint32_t data = static_cast<std::uint32_t>(frames) * 2;
    // The 36 counts the header bytes after the RIFF size field: 4 for WAVE, 24 for the format
    // chunk and 8 for the data chunk's header. With 11025 frames the data takes 22050 bytes and
    // the size field holds 22086.
    std::string out = "RIFF" + u32(36 + data) + "WAVEfmt " + u32(16) + u16(1) + u16(1) + u32(frequency) +
                      u32(frequency * 2) + u16(2) + u16(16) + "data" + u32(data);
    // Signed samples, written as their two's-complement bytes.
    for (int i = 0; i < frames; ++i)
      out += u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(8000 * std::sin(i * 0.1))));
    return out;
  }
  std::filesystem::path root_, oldRoot_;
};

TEST_F(AudioFileTest, LoadsAWavFile) {
  Write("beep.wav", Wav(11025, 22050));
  auto clip = AudioClip::Load("Sounds/beep");
  ASSERT_TRUE(clip);
  // The clip is named after the file, without folder or extension. Its 11025 frames at 22050 Hz
  // last 0.5 s.
  EXPECT_EQ(clip->name, "beep");
  EXPECT_NEAR(clip->length(), 0.5f, 0.01f);
  AudioSource* s = Source(clip, false);
  s->Play();
  EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioFileTest, MissingOrCorruptFileIsOneErrorAndASilentSource) {
  Write("broken.wav", "RIFF\x10\0\0\0WAVEfmt garbage that is not a sound");
  Write("empty.ogg", "");
  for (const char* path : {"Sounds/absent", "Sounds/broken", "Sounds/empty", "../escape"}) {
    SCOPED_TRACE(path);
    LogCapture log;
    auto clip = AudioClip::Load(path);
    EXPECT_FALSE(clip);
    EXPECT_EQ(log.Count(LogType::Error), 1);
    AudioSource* s = Source(clip, false);
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    // Counts lines of every type, so giving a source the null clip and playing it must add nothing
    // to the one load error.
    EXPECT_EQ(log.lines().size(), 1u);
  }
}

TEST_F(AudioTest, CreateRefusesBadShapes) {
  // In order: no samples, too few and too many channels, a frequency too low and too high, and 101
  // samples that cannot be split into stereo frames.
  struct Case {
    size_t samples;
    int channels, frequency;
  } cases[] = {{0, 1, 44100}, {100, 0, 44100}, {100, 9, 44100}, {100, 1, 0}, {100, 1, 10000000}, {101, 2, 44100}};
  for (const Case& c : cases) {
    LogCapture log;
    EXPECT_FALSE(AudioClip::Create("bad", std::vector<float>(c.samples, 0.1f), c.channels, c.frequency));
    EXPECT_EQ(log.Count(LogType::Error), 1);
  }
  // Values out of range or not numbers are clamped, not refused.
  auto clip = AudioClip::Create("wild", {std::nanf(""), 5.0f, -5.0f, INFINITY}, 2, 8000);
  ASSERT_TRUE(clip);
  EXPECT_NEAR(clip->length(), 2.0f / 8000, 1e-3f);
}

}  // namespace

namespace {

TEST(GeneratedSoundsTest, LoadAndPlayThroughAMixerGroup) {
  // This test runs outside the fixture, so it sets headless mode, clears the world and restores
  // the root itself.
  Application::isHeadless = true;
  auto oldRoot = Resources::root();
  Resources::SetRoot(SHADEBALL_ASSETS_DIR);
  AudioMixer mixer;
  mixer.ExposeParameter("volume", mixer.masterGroup());
  // 10^(-2.4988/20) is 0.75, the level expected below for a source left at its default volume.
  mixer.SetFloat("volume", -2.4988f);
  for (const char* path : {"Sounds/point", "Music/background"}) {
    SCOPED_TRACE(path);
    auto clip = AudioClip::Load(path);
    ASSERT_TRUE(clip);
    EXPECT_GT(clip->length(), 0.05f);
    auto* s = GameObject::Create("speaker")->AddComponent<AudioSource>();
    s->clip = clip;
    s->outputAudioMixerGroup = mixer.masterGroup();
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->outputLevel(), 0.75f, 1.0f / 128);
  }
  // Cleared while the mixer still exists, because the sources point at its master group.
  World::Clear();
  Resources::SetRoot(oldRoot);
}

}  // namespace
