/*
 * Checks that a tagged object with DontDestroy outlives scene loads while later copies remove
 * themselves, so one music object remains.
 */
#include "../game_fixture.h"
#include "engine/core/game_object.h"
#include "game/services/dont_destroy.h"

namespace {

class DontDestroyTest : public GameTest {};

engine::GameObject* MakeMusic() {
  auto* go = engine::GameObject::Create("BackgroundMusic");
  go->tag = "Music";
  go->AddComponent<DontDestroy>();
  return go;
}

TEST_F(DontDestroyTest, MusicSurvivesLoadsAndTheCopyOfALaterSceneRemovesItself) {
  engine::SceneManager::RegisterScene("Menu", [] { MakeMusic(); });
  engine::SceneManager::RegisterScene("InGame", [] { engine::GameObject::Create("Field"); });
  engine::SceneManager::LoadScene("Menu");
  RunFrames(1);
  engine::Ref<engine::GameObject> first = engine::GameObject::Find("BackgroundMusic");
  ASSERT_TRUE(first);
  // InGame builds no music, so the first object has to survive by itself. Each Menu load builds a
  // second one, which must be gone after two frames.
  for (const char* scene : {"InGame", "Menu", "Menu"}) {
    engine::SceneManager::LoadScene(scene);
    RunFrames(2);
    EXPECT_EQ(engine::GameObject::FindGameObjectsWithTag("Music").size(), 1u) << scene;
    EXPECT_EQ(engine::GameObject::Find("BackgroundMusic"), first.get()) << scene;
  }
}

}  // namespace
