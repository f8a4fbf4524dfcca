/*
 * Checks that the audio manager gives each clip in its list a source routed through the game
 * mixer, plays clips by index, and stays the one instance across scene loads. MakeManager builds
 * the object under test, either directly or as the body of a registered scene. SetUp opens the
 * audio system in headless mode before a manager is built.
 */
#include "../game_fixture.h"
#include "engine/audio/audio_system.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "game/services/audio_manager.h"
#include "game/services/game_audio_mixer.h"

namespace {

class AudioManagerTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    engine::Application::isHeadless = true;
    ASSERT_TRUE(engine::AudioSystem::Open());
  }
  // Built inactive so the fields are in place when the manager comes alive.
  static AudioManager* MakeManager(std::vector<std::string> clips) {
    auto* go = engine::GameObject::Create("AudioManager");
    go->SetActive(false);
    auto* manager = go->AddComponent<AudioManager>();
    manager->audioMixer = GameAudioMixer();
    for (auto& path : clips) manager->audioList.push_back(engine::AudioClip::Load(path));
    go->SetActive(true);
    return manager;
  }
};

TEST_F(AudioManagerTest, OneSourcePerClipThroughTheMixerPlayedByNumber) {
  AudioManager* manager = MakeManager({"Sounds/click", "Sounds/point"});
  ASSERT_EQ(AudioManager::instance.get(), manager);
  ASSERT_EQ(manager->sources.size(), 2u);
  // Source i belongs to clip i, which is what lets PlaySound take an index into the list. Building
  // the sources must not start them.
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(manager->sources[i]->clip, manager->audioList[i]);
    EXPECT_EQ(manager->sources[i]->outputAudioMixerGroup.get(), GameAudioMixer()->masterGroup());
    EXPECT_FALSE(manager->sources[i]->isPlaying());
  }
  manager->PlaySound(1);
  EXPECT_TRUE(manager->sources[1]->isPlaying());
  EXPECT_FALSE(manager->sources[0]->isPlaying());
}

TEST_F(AudioManagerTest, IdOutsideTheListIsAnErrorAndNoSound) {
  AudioManager* manager = MakeManager({"Sounds/click"});
  engine::LogCapture log;
  // With one clip the only valid id is 0: 3 lies past the end and -1 before the start, and each
  // logs one error.
  manager->PlaySound(3);
  manager->PlaySound(-1);
  EXPECT_EQ(log.Count(engine::LogType::Error), 2);
  EXPECT_FALSE(manager->sources[0]->isPlaying());
}

TEST_F(AudioManagerTest, LaterCopyBuildsNothingAndGoesWithItsScene) {
  engine::SceneManager::RegisterScene("Menu", [] { MakeManager({"Sounds/click"}); });
  engine::SceneManager::LoadScene("Menu");
  RunFrames(1);
  engine::Ref<AudioManager> first = AudioManager::instance;
  ASSERT_TRUE(first);
  engine::SceneManager::LoadScene("Menu");
  RunFrames(1);
  auto managers = engine::FindObjectsOfType<AudioManager>();
  // The second load runs the scene's builder again, so the surviving manager and the new copy make
  // 2. The checks below rely on the older one coming first.
  ASSERT_EQ(managers.size(), 2u);
  EXPECT_EQ(managers[0], first.get());
  EXPECT_TRUE(managers[1]->sources.empty());
  EXPECT_EQ(managers[1]->GetComponent<engine::AudioSource>(), nullptr);
  engine::SceneManager::LoadScene("Menu");
  RunFrames(1);
  EXPECT_EQ(engine::FindObjectsOfType<AudioManager>().size(), 2u);  // the old copy went with its scene
  EXPECT_EQ(AudioManager::instance.get(), first.get());
}

}  // namespace
