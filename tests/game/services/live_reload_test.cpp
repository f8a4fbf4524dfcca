// Live reload (--watch): the watcher checks about once a second of engine time, so these tests
// drive it with the fixed frame time and never sleep.
#include "game/services/live_reload.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "../game_fixture.h"
#include "lighting/settings/lighting2d.h"
#include "lighting/settings/lighting2d_settings.h"
#include "lighting/settings/lighting2d_settings_profile.h"

namespace {

// Two seconds of 20 ms frames.
constexpr int kTwoSeconds = 100;

class LiveReloadTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    assets = dataDir / "assets";
    WriteProfile("Lighting Default", 0.1f);
    engine::Resources::SetRoot(assets);
    Lighting2D::ResetToDefaults();
    Lighting2D::UpdateByProfile(Lighting2D::GetProfile());
  }
  void TearDown() override {
    Lighting2D::ResetToDefaults();
    GameTest::TearDown();
  }
  // A profile whose darkness is grey `level`; the padding changes the file's size with it, so
  // that the change shows whatever the clock's resolution.
  void WriteProfile(const std::string& name, float level) {
    const std::string v = std::to_string(level);
    WriteFile(assets / "Profiles" / (name + ".json"),
              "{\"commonSettings\": {\"darknessColor\": [" + v + ", " + v + ", " + v + ", 1]}}" +
                  std::string(static_cast<size_t>(level * 100), ' '));
  }
  static float Darkness() { return Lighting2D::commonSettings.darknessColor.r; }

  std::filesystem::path assets;
};

TEST_F(LiveReloadTest, AChangedProfileTakesEffectWithinTwoSeconds) {
  LiveReload::Install();
  RunFrames(3);
  WriteProfile("Lighting Default", 0.6f);
  RunFrames(kTwoSeconds);
  EXPECT_FLOAT_EQ(Darkness(), 0.6f);
  // Everyone holding the profile sees the new values: it was rewritten in place.
  EXPECT_FLOAT_EQ(Lighting2D::profile->commonSettings.darknessColor.r, 0.6f);
}

TEST_F(LiveReloadTest, ABrokenProfileLeavesTheLastGoodOneUntilItIsMended) {
  engine::LogCapture log;
  LiveReload::Install();
  RunFrames(3);
  WriteProfile("Lighting Default", 0.4f);
  RunFrames(kTwoSeconds);
  ASSERT_FLOAT_EQ(Darkness(), 0.4f);

  WriteFile(assets / "Profiles/Lighting Default.json", "{\"commonSettings\": {\"darknessColor\": [0.9,");
  RunFrames(kTwoSeconds);
  EXPECT_FLOAT_EQ(Darkness(), 0.4f);
  EXPECT_EQ(log.CountContaining("the last good one stays"), 1);

  WriteProfile("Lighting Default", 0.7f);
  RunFrames(kTwoSeconds);
  EXPECT_FLOAT_EQ(Darkness(), 0.7f);
}

// Deleted, then written again (as some editors save): the file that comes back is read.
TEST_F(LiveReloadTest, AProfileDeletedAndWrittenAgainIsReloaded) {
  LiveReload::Install();
  RunFrames(3);
  std::filesystem::remove(assets / "Profiles/Lighting Default.json");
  RunFrames(kTwoSeconds);
  EXPECT_FLOAT_EQ(Darkness(), 0.1f);
  WriteProfile("Lighting Default", 0.5f);
  RunFrames(kTwoSeconds);
  EXPECT_FLOAT_EQ(Darkness(), 0.5f);
}

TEST_F(LiveReloadTest, AnUnchangedProfileIsNotReadAgain) {
  engine::LogCapture log(false);
  LiveReload::Install();
  RunFrames(5 * kTwoSeconds);
  EXPECT_EQ(log.CountContaining("reloaded"), 0);
}

TEST_F(LiveReloadTest, WatchesTheProfileInUseWhenTheSceneChoseItsOwn) {
  WriteProfile("Scene Look", 0.2f);
  engine::GameObject* go = engine::GameObject::Create("Lighting Settings");
  go->SetActive(false);
  auto* settings = go->AddComponent<Lighting2DSettings>();
  settings->SetProfile(Lighting2DSettingsProfile::Load("Profiles/Scene Look"));
  go->SetActive(true);
  LiveReload::Install();
  RunFrames(3);
  ASSERT_FLOAT_EQ(Darkness(), 0.2f);

  WriteProfile("Lighting Default", 0.8f);  // not in use: no effect
  RunFrames(kTwoSeconds);
  EXPECT_FLOAT_EQ(Darkness(), 0.2f);
  WriteProfile("Scene Look", 0.5f);
  RunFrames(kTwoSeconds);
  EXPECT_FLOAT_EQ(Darkness(), 0.5f);
}

// As --lighting-profile leaves it: another profile of the folder in force for the whole run.
TEST_F(LiveReloadTest, WatchesTheProfileChosenForTheRun) {
  WriteProfile("Run Look", 0.3f);
  Lighting2D::profile = Lighting2DSettingsProfile::Load("Profiles/Run Look");
  Lighting2D::UpdateByProfile(Lighting2D::profile.get());
  LiveReload::Install();
  RunFrames(3);
  WriteProfile("Lighting Default", 0.8f);
  WriteProfile("Run Look", 0.45f);
  RunFrames(kTwoSeconds);
  EXPECT_FLOAT_EQ(Darkness(), 0.45f);
}

TEST_F(LiveReloadTest, AWatchedFileReloadsWhileItsOwnerLives) {
  const auto file = dataDir / "watched.txt";
  WriteFile(file, "a");
  engine::GameObject* owner = engine::GameObject::Create("Owner");
  int reloads = 0;
  LiveReload* watcher = LiveReload::Install();
  watcher->Watch(file, owner, [&] { ++reloads; });
  RunFrames(3);
  WriteFile(file, "bb");
  RunFrames(kTwoSeconds);
  EXPECT_EQ(reloads, 1);
  engine::Object::DestroyImmediate(owner);
  WriteFile(file, "ccc");
  RunFrames(kTwoSeconds);
  EXPECT_EQ(reloads, 1);
}

}  // namespace
