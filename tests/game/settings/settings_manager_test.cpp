/*
 * Tests the manager that loads settings.json from the data folder and saves it back, and the
 * functions that turn its values into a mixer level and a vertical sync count. The first
 * Instance() call creates the manager and loads the file; later calls return the same object.
 * Tests that go through several files therefore call LoadData themselves or clear the world
 * between cases. A missing file gives the first-start values, an unusable one the stored defaults,
 * which differ in the vsync switch.
 */
#include <sys/stat.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "../game_fixture.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/render/screen.h"
#include "game/settings/settings_apply.h"
#include "game/settings/settings_manager.h"

using engine::LogCapture;
using engine::LogType;

namespace {

class SettingsTest : public GameTest {
 protected:
  std::filesystem::path SettingsFile() const { return dataDir / "settings.json"; }
};

// The exact bytes a default SettingsData is saved as. The vsync value of true here means that sync
// is off.
const char* const kDefaultBytes = R"({"lang":-1,"fullscreen":true,"vsync":true,"volume":0.75})";

// A first start (no file) runs with vertical sync on, which the inverted stored switch writes as
// false; everything else is the defaults.
TEST_F(SettingsTest, NoFileGivesTheFirstStartSettingsAndLeavesNoFile) {
  LogCapture log;
  SettingsManager* manager = SettingsManager::Instance();
  EXPECT_EQ(manager->gameObject()->name, "SettingsManager");
  EXPECT_EQ(manager->persistentPath, dataDir.string() + "/settings.json");
  EXPECT_EQ(manager->data, (SettingsData{-1, true, false, 0.75f}));
  EXPECT_EQ(VSyncCountFor(manager->data.vsync), 1);
  EXPECT_TRUE(log.Contains("Load Data at " + manager->persistentPath));
  EXPECT_EQ(log.Count(LogType::Warning), 0);
  EXPECT_FALSE(std::filesystem::exists(SettingsFile()));
}

// Files already on players' machines keep their meaning: stored true is no sync, and a file
// without the key takes the stored default (no sync), not the first start's choice.
TEST_F(SettingsTest, AStoredFileKeepsTheInvertedVerticalSyncSwitch) {
  struct Case {
    const char* file;
    int count;
  } cases[] = {{kDefaultBytes, 0},
               {R"({"lang":-1,"fullscreen":false,"vsync":false,"volume":0.5})", 1},
               {R"({"lang":-1,"fullscreen":false,"volume":0.5})", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    WriteFile(SettingsFile(), c.file);
    SettingsManager* manager = SettingsManager::Instance();
    // Instance() loads only when it creates the manager, so from the second case on this call is
    // what reads the new file.
    manager->LoadData();
    EXPECT_EQ(VSyncCountFor(manager->data.vsync), c.count);
  }
}

TEST_F(SettingsTest, PathUsesOneForwardSlashAfterAFolderEndingInASeparator) {
  // Set before the manager exists, so that its path is built from a folder that already ends in a
  // slash; plain joining would give two.
  engine::Application::SetPersistentDataPath(dataDir.string() + "/");
  EXPECT_EQ(SettingsManager::Instance()->persistentPath, dataDir.string() + "/settings.json");
}

TEST_F(SettingsTest, DefaultsAreSavedAsOneCompactLineInKeyOrder) {
  // With no file the manager holds the first-start values, where vsync is false, so the stored
  // defaults have to be put in explicitly.
  SettingsManager::Instance()->data = SettingsData{};
  ASSERT_TRUE(SettingsManager::Instance()->SaveData());
  EXPECT_EQ(ReadFile(SettingsFile()), kDefaultBytes);
  EXPECT_FALSE(std::filesystem::exists(dataDir / "settings.json.tmp"));
}

TEST_F(SettingsTest, SaveThenLoadRoundTrips) {
  const std::vector<SettingsData> cases = {
      {-1, true, true, 0.75f}, {2, false, false, 0.3f}, {0, true, false, 0.0f}, {7, false, true, 1.0f}};
  SettingsManager* manager = SettingsManager::Instance();
  for (const SettingsData& data : cases) {
    manager->data = data;
    ASSERT_TRUE(manager->SaveData());
    // Every field is made to differ from the saved one, so a key that the load skipped would show
    // in the comparison.
    manager->data = SettingsData{5, !data.fullscreen, !data.vsync, 0.5f};
    manager->LoadData();
    EXPECT_EQ(manager->data, data) << ReadFile(SettingsFile());
  }
}

TEST_F(SettingsTest, UnreadableFilesGiveDefaultsAndStayUntouched) {
  // The fixed seed makes the noise the same on each run.
  std::mt19937 random(8);
  std::string noise(256, '\0');
  for (char& c : noise) c = static_cast<char>(random() & 0xff);
  // In order: JSON cut off in the middle, random bytes, valid JSON that is not an object, an empty
  // file and a bare string.
  const std::vector<std::string> cases = {R"({"lang":3,"fullscreen":fal)", noise, "[1,2,3]", "", "\"settings\""};
  for (const std::string& bytes : cases) {
    WriteFile(SettingsFile(), bytes);
    LogCapture log;
    SettingsManager* manager = SettingsManager::Instance();
    EXPECT_EQ(manager->data, SettingsData{});
    EXPECT_EQ(log.Count(LogType::Warning), 1);
    EXPECT_TRUE(log.Contains(manager->persistentPath));
    EXPECT_EQ(ReadFile(SettingsFile()), bytes);
    // Clearing the world removes the manager, so the next Instance() builds a new one that loads
    // the next case's file.
    engine::World::Clear();
  }
}

// A file beyond 64 KiB is not read at all; up to the limit it is (blanks are valid JSON).
TEST_F(SettingsTest, OversizedFileIsNotReadAndStaysUntouched) {
  const std::string object = R"({"lang":2,"fullscreen":false,"vsync":false,"volume":0.5})";
  struct Case {
    std::uintmax_t size;
    bool read;
  } cases[] = {{SettingsManager::kMaxFileBytes, true}, {SettingsManager::kMaxFileBytes + 1, false}, {1 << 24, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    // Blanks bring the file to exactly the wanted size behind the same valid object, so size alone
    // decides whether it is read.
    std::string bytes = object + std::string(c.size - object.size(), ' ');
    WriteFile(SettingsFile(), bytes);
    LogCapture log;
    SettingsManager* manager = SettingsManager::Instance();
    EXPECT_EQ(manager->data, (c.read ? SettingsData{2, false, false, 0.5f} : SettingsData{}));
    EXPECT_EQ(log.Count(LogType::Warning), c.read ? 0 : 1);
    EXPECT_EQ(log.CountContaining("bytes"), c.read ? 0 : 1);
    EXPECT_EQ(std::filesystem::file_size(SettingsFile()), c.size);
    engine::World::Clear();
  }
}

TEST_F(SettingsTest, MissingKeysTakeDefaultsAndBadValuesAreReported) {
  struct Case {
    std::string bytes;
    SettingsData expected;
    int warnings;
  };
  // Missing and unknown keys draw no warning. A volume out of range is clamped, 7 to 1 and -3 to
  // 0, while a value of the wrong type, or a lang that is fractional or too large, falls back to
  // its default. Two bad values in one file still give a single warning.
  const std::vector<Case> cases = {
      {R"({"volume":0.5})", {-1, true, true, 0.5f}, 0},
      {R"({"vsync":false,"extra":1,"lang":2})", {2, true, false, 0.75f}, 0},
      {R"({"fullscreen":"yes","volume":7})", {-1, true, true, 1.0f}, 1},
      {R"({"lang":1e12,"volume":-3})", {-1, true, true, 0.0f}, 1},
      {R"({"lang":1.5,"volume":"loud"})", {-1, true, true, 0.75f}, 1},
  };
  for (const Case& c : cases) {
    WriteFile(SettingsFile(), c.bytes);
    LogCapture log;
    EXPECT_EQ(SettingsManager::Instance()->data, c.expected) << c.bytes;
    EXPECT_EQ(log.Count(LogType::Warning), c.warnings) << c.bytes;
    engine::World::Clear();
  }
}

TEST_F(SettingsTest, FailedSaveIsAnErrorAndLeavesNoTemporaryFile) {
  std::filesystem::create_directories(SettingsFile() / "blocker");  // cannot be replaced
  SettingsManager* manager = SettingsManager::Instance();
  manager->data.volume = 0.2f;
  // The capture starts after the manager was created, so whatever the load logged about the folder
  // is not counted.
  LogCapture log;
  EXPECT_FALSE(manager->SaveData());
  EXPECT_EQ(log.Count(LogType::Error), 1);
  EXPECT_TRUE(std::filesystem::is_directory(SettingsFile() / "blocker"));
  int files = 0;
  // Only regular files are counted, because the folder standing at settings.json is an entry of
  // the data folder too.
  for (const auto& entry : std::filesystem::directory_iterator(dataDir)) files += entry.is_regular_file() ? 1 : 0;
  EXPECT_EQ(files, 0) << "the temporary file is removed";
}

// Whatever lies at the temporary file's name or in the file's place as a link, a save writes a
// file of its own in the data folder and leaves the file the link points to as it was.
TEST_F(SettingsTest, SavesNeverWriteThroughALink) {
  const std::filesystem::path victim = dataDir / "victim.txt";
  WriteFile(victim, "keep me");
  struct Case {
    const char* what;
    std::filesystem::path link;
    int warnings;
  };
  for (const Case& c : {Case{"the temporary name", dataDir / "settings.json.tmp", 0},
                        Case{"the settings file", SettingsFile(), 1}}) {
    SCOPED_TRACE(c.what);
    // The first case leaves a real settings.json behind, and create_symlink fails when the name is
    // taken.
    std::filesystem::remove(SettingsFile());
    std::filesystem::create_symlink(victim, c.link);
    SettingsManager* manager = SettingsManager::Instance();
    manager->data.volume = 0.3f;
    LogCapture log;
    EXPECT_TRUE(manager->SaveData());
    EXPECT_EQ(log.CountContaining("is not written through"), c.warnings);
    EXPECT_EQ(ReadFile(victim), "keep me");
    EXPECT_FALSE(std::filesystem::is_symlink(SettingsFile()));
    EXPECT_NE(ReadFile(SettingsFile()).find("\"volume\":0.3"), std::string::npos);
    std::filesystem::remove(c.link);
  }
}

// A settings file that is a pipe, a device or a folder is refused at once (no blocking, no
// unbounded read): the defaults serve.
TEST_F(SettingsTest, AFileThatIsNotARegularFileGivesTheDefaults) {
  const std::filesystem::path fifo = dataDir / "pipe";
  // Opening a pipe for reading normally blocks until a writer opens it, so a load that simply
  // opened the file would hang here.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  SettingsManager* manager = SettingsManager::Instance();
  struct Case {
    std::filesystem::path target;
    const char* why;
  };
  // Each target is reached through a link at settings.json: loading follows the link and judges
  // what it points to, unlike saving, which replaces the link.
  for (const auto& [target, why] : {Case{fifo, "is not a regular file"}, Case{"/dev/zero", "is not a regular file"},
                                    Case{dataDir / "folder", "is a folder"}}) {
    SCOPED_TRACE(target.string());
    std::filesystem::create_directories(dataDir / "folder");
    std::filesystem::remove(SettingsFile());
    std::filesystem::create_symlink(target, SettingsFile());
    LogCapture log;
    // A value other than the default, so that 0.75 afterwards shows that LoadData put the defaults
    // back.
    manager->data.volume = 0.1f;
    manager->LoadData();
    EXPECT_FLOAT_EQ(manager->data.volume, 0.75f);
    EXPECT_EQ(log.CountContaining(std::string(why) + "; using the default settings"), 1);
  }
}

TEST_F(SettingsTest, DuplicateDestroysItsOwnObjectAndTheFirstStays) {
  WriteFile(SettingsFile(), kDefaultBytes);
  LogCapture log;
  SettingsManager* first = SettingsManager::Instance();
  first->data.volume = 0.1f;
  engine::Ref<engine::GameObject> duplicate = engine::GameObject::Create("LaterScene");
  duplicate->AddComponent<SettingsManager>();
  // The duplicate loads the file as well before it goes, hence two messages. Its 0.75 from the
  // file must not reach the first manager, whose unsaved 0.1 stays.
  EXPECT_EQ(log.CountContaining("Load Data at "), 2);
  RunFrames(1);
  EXPECT_FALSE(duplicate);
  EXPECT_EQ(SettingsManager::Instance(), first);
  EXPECT_FLOAT_EQ(first->data.volume, 0.1f);
}

TEST_F(SettingsTest, ManagerSurvivesSceneLoads) {
  engine::SceneManager::RegisterScene("Next", [] { engine::GameObject::Create("SceneObject"); });
  engine::Ref<SettingsManager> manager = SettingsManager::Instance();
  engine::SceneManager::LoadScene("Next");
  RunFrames(1);
  // The Ref would test false if the load had destroyed the manager; the comparison with Instance()
  // then rules out a second one having taken its place.
  ASSERT_TRUE(manager);
  EXPECT_EQ(SettingsManager::Instance(), manager.get());
}

TEST(SettingsApply, VolumeMapsToMixerDecibels) {
  // The levels follow 20 * log10(volume): 0.5 gives -6.0206 and 0.1 gives -20. At 0 the logarithm
  // has no finite value, so the level is -80.
  const std::vector<std::pair<float, float>> cases = {
      {0.0f, -80.0f}, {0.75f, -2.4988f}, {1.0f, 0.0f}, {0.5f, -6.0206f}, {0.1f, -20.0f}};
  for (auto [volume, decibels] : cases) EXPECT_NEAR(VolumeToDecibels(volume), decibels, 1e-3f) << volume;
}

TEST(SettingsApply, VerticalSyncMappingIsInverted) {
  EXPECT_EQ(VSyncCountFor(true), 0);
  EXPECT_EQ(VSyncCountFor(false), 1);
}

TEST(SettingsApply, ApplyReachesTheMixerAndTheRenderer) {
  engine::AudioMixer mixer;
  // ApplySettings reaches the level through the exposed parameter of this name, so it has to exist
  // before the first call.
  mixer.ExposeParameter("volume", mixer.masterGroup());
  struct Case {
    SettingsData data;
    float decibels;
    int vSyncCount;
  };
  for (const Case& c : {Case{{-1, false, true, 0.0f}, -80.0f, 0}, Case{{-1, false, false, 0.75f}, -2.4988f, 1},
                        Case{{-1, false, true, 1.0f}, 0.0f, 0}}) {
    ApplySettings(c.data, &mixer);
    // No case expects 99, so a level that was not filled in would fail the comparison.
    float level = 99;
    ASSERT_TRUE(mixer.GetFloat("volume", level));
    EXPECT_NEAR(level, c.decibels, 1e-3f);
    EXPECT_EQ(engine::QualitySettings::vSyncCount(), c.vSyncCount);
  }
  ApplySettings(SettingsData{}, nullptr);  // no mixer: the display steps still run
  EXPECT_EQ(engine::QualitySettings::vSyncCount(), 0);
}

}  // namespace
