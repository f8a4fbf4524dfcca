/*
 * Tests the path from a JSON profile to the static groups in Lighting2D, and from an edited
 * profile back to disk. Profile text is parsed with a default for every value it cannot supply,
 * then reaches the settings through the first LightingManager2D of a run or through a
 * Lighting2DSettings component's Update. The settings, the manager's initialized flag, the
 * resource root and the world outlive a single test, so the fixture resets them on both sides of
 * each one. Profiles are written to a temporary folder that serves as the resource root, which
 * lets a test decide whether a default profile exists at all.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "engine/render/texture.h"
#include "lighting/manager/lighting_manager_2d.h"
#include "lighting/settings/lighting2d.h"
#include "lighting/settings/lighting2d_settings.h"
#include "lighting/settings/lighting2d_settings_profile.h"
#include "lighting/settings/lighting_render.h"
#include "support/clean_world.h"

namespace {

namespace fs = std::filesystem;
using engine::GameObject;
using engine::LogCapture;
using engine::LogType;

// An assets root of our own (with or without a profile), default settings, no manager yet.
class LightingSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test_support::ResetWorld();
    // This also creates root_ itself, which the copy below needs: a recursive copy makes the
    // textures folder but not a missing parent above it.
    fs::create_directories(root_ / "Profiles");
    // The manager's mask pictures, without the shipped profile.
    fs::copy(fs::path(SHADEBALL_ASSETS_DIR) / "textures", root_ / "textures", fs::copy_options::recursive);
    engine::Resources::SetRoot(root_);
    Lighting2D::ResetToDefaults();
    // The flag is static and survives the world reset. Left true by an earlier test, it would keep
    // the first manager here from applying the default profile.
    LightingManager2D::initialized = false;
  }
  void TearDown() override {
    // Objects go first, while the settings and assets they may use are still in place. The root
    // then returns to the shipped assets before the temporary folder is deleted, so it never names
    // a folder that is gone.
    engine::World::Clear();
    Lighting2D::ResetToDefaults();
    LightingManager2D::initialized = false;
    engine::Resources::SetRoot(SHADEBALL_ASSETS_DIR);
    // The path is the same for every test in the process. Leftover files would make the next
    // SetUp's copy throw, since it has no option to overwrite.
    fs::remove_all(root_);
  }
  // The stream is a temporary that closes at the end of the statement, so the text is on disk
  // before the next line of a test runs. The file name must match the resource name
  // "Profiles/Lighting Default" that the lookup uses.
  void WriteProfile(const std::string& text) {
    std::ofstream(root_ / "Profiles" / "Lighting Default.json") << text;
  }
  // A settings component on an inactive object, so its fields are set before it wakes.
  static Lighting2DSettings* Settings(std::shared_ptr<Lighting2DSettingsProfile> profile, bool copy) {
    // Waking is put off until SetActive(true), because the component decides then whether to copy
    // its profile. Set after that, initializeCopy would come too late.
    GameObject* go = GameObject::Create("Settings");
    go->SetActive(false);
    auto* settings = go->AddComponent<Lighting2DSettings>();
    settings->initializeCopy = copy;
    settings->SetProfile(std::move(profile));
    go->SetActive(true);
    return settings;
  }

  // The process id keeps test programs that run at the same time out of each other's folders.
  fs::path root_ = fs::temp_directory_path() / ("shadeball_profiles_" + std::to_string(::getpid()));
};

TEST_F(LightingSettingsTest, WithoutProfileOrComponentEverySettingKeepsItsDefaultSilently) {
  LogCapture log;
  LightingManager2D* manager = LightingManager2D::Get();
  ASSERT_NE(manager, nullptr);
  manager->Update();
  // The flag goes up even though no profile was found, so a missing profile still counts as a
  // finished start.
  EXPECT_TRUE(LightingManager2D::initialized);
  EXPECT_EQ(Lighting2D::GetProfile(), nullptr);
  EXPECT_EQ(Lighting2D::renderingMode, RenderingMode::OnRender);
  EXPECT_EQ(Lighting2D::renderingPipeline, RenderingPipeline::Standard);
  EXPECT_TRUE(Lighting2D::commonSettings.darknessBuffer);
  EXPECT_EQ(Lighting2D::commonSettings.lightingResolution, 1);
  EXPECT_EQ(Lighting2D::commonSettings.darknessColor, engine::Color(0, 0, 0, 1));
  EXPECT_EQ(Lighting2D::lightingSourceSettings.fixedLightTextureSize, LightingSourceTextureSize::px512);
  EXPECT_EQ(Lighting2D::atlasSettings.spriteAtlasPreloadFolders->size(), 1u);
  EXPECT_EQ(manager->version, 111);
  EXPECT_EQ(log.CountContaining("Profiles"), 0) << "a missing profile is not reported";
  EXPECT_EQ(log.Count(LogType::Error), 0);
}

TEST_F(LightingSettingsTest, TextureSizesMapToPixelsAndEverythingElseTo128) {
  // Sizes 0 to 4 halve from 2048 down to 128. The rest lie outside that range, on both sides, and
  // must fall back to 128 instead of failing, as a number cast to the enum is not checked.
  const std::pair<int, int> cases[] = {{0, 2048}, {1, 1024}, {2, 512}, {3, 256}, {4, 128}, {5, 128}, {-1, 128}, {1000, 128}};
  for (auto [size, pixels] : cases)
    EXPECT_EQ(LightingRender::GetTextureSize(static_cast<LightingSourceTextureSize>(size)), pixels) << size;
}

// The light map's side is found before it is made an integer: a resolution that is not a
// number, negative, or far too large gives no map or the largest texture side.
TEST_F(LightingSettingsTest, TheLightMapSideStaysWithinTheTextureLimits) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  // The side is screen times resolution with the fraction dropped: 1001 x 0.5 is 500.5 and gives
  // 500. Limits apply to the float product, because converting NaN, infinity or 1920 x 1e12
  // straight to int is undefined behaviour. A zero screen stays 0 however large the resolution.
  const struct {
    int screen;
    float resolution;
    int side;
  } cases[] = {{1920, 0.5f, 960}, {1920, 1, 1920}, {1001, 0.5f, 500}, {1920, 0, 0}, {1920, -2, 0},
               {1920, nan, 0},    {1920, -inf, 0}, {1920, 1e12f, engine::Texture::kMaxSize},
               {1920, inf, engine::Texture::kMaxSize}, {0, 1e12f, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(LightingRender::LightMapSide(c.screen, c.resolution), c.side) << c.screen << " x " << c.resolution;
}

TEST_F(LightingSettingsTest, TheFirstManagerAppliesTheDefaultProfileOncePerRun) {
  WriteProfile(R"({"commonSettings": {"lightingResolution": 0.5}, "sortingLayer": {"Order": 7}})");
  LightingManager2D::Get();
  EXPECT_EQ(Lighting2D::commonSettings.lightingResolution, 0.5f);
  EXPECT_EQ(Lighting2D::sortingLayer.Order, 7);
  // A value unlike both the default 1 and the profile's 0.5 shows whether the second manager
  // writes anything: a reset would give 1, a second application 0.5.
  Lighting2D::commonSettings.lightingResolution = 0.25f;
  // Clearing the world removes the manager but not the static initialized flag, and that flag is
  // what marks the run as already set up.
  engine::World::Clear();
  LightingManager2D::Get();  // a later manager of the same run leaves the settings alone
  EXPECT_EQ(Lighting2D::commonSettings.lightingResolution, 0.25f);
}

TEST_F(LightingSettingsTest, AGroupReferenceTakenEarlierSeesTheNewValues) {
  // Both references are bound before the update, so UpdateByProfile has to assign into the
  // existing group objects. Code that holds such a reference would otherwise keep reading old
  // values.
  Lighting2D::CommonSettings& common = Lighting2D::commonSettings;
  Lighting2D::AtlasSettings& atlas = Lighting2D::atlasSettings;
  auto profile = std::make_shared<Lighting2DSettingsProfile>();
  profile->commonSettings.hdr = true;
  profile->commonSettings.darknessColor = {0.1f, 0.2f, 0.3f, 1};
  *profile->atlasSettings.spriteAtlasPreloadFolders = {"Sprites", "textures"};
  profile->atlasSettings.spriteAtlasPreloadFoldersCount = 2;
  profile->lightingSourceSettings.textureFormat = engine::RenderTextureFormat::ARGBHalf;
  profile->triangulation = Triangulation::Legacy;
  Lighting2D::UpdateByProfile(profile.get());
  EXPECT_TRUE(common.hdr);
  EXPECT_EQ(common.darknessColor, engine::Color(0.1f, 0.2f, 0.3f, 1));
  EXPECT_EQ(atlas.spriteAtlasPreloadFoldersCount, 2);
  // The folder list is the one object the holder shares with the profile.
  EXPECT_EQ(atlas.spriteAtlasPreloadFolders, profile->atlasSettings.spriteAtlasPreloadFolders);
  EXPECT_EQ(Lighting2D::lightingSourceSettings.textureFormat, engine::RenderTextureFormat::ARGBHalf);
  EXPECT_EQ(Lighting2D::triangulation, Triangulation::Legacy);

  Lighting2D::UpdateByProfile(nullptr);  // no profile: nothing changes
  EXPECT_TRUE(common.hdr);
}

TEST_F(LightingSettingsTest, WithInitializeCopyOnlyTheComponentsCopyReachesTheSettings) {
  auto asset = std::make_shared<Lighting2DSettingsProfile>();
  *asset->atlasSettings.spriteAtlasPreloadFolders = {"Sprites"};
  Lighting2DSettings* settings = Settings(asset, true);
  ASSERT_NE(settings->profile, nullptr);
  // A different pointer shows that waking replaced the asset with a copy; the edits below then
  // tell the two apart by value.
  EXPECT_NE(settings->profile, asset);
  EXPECT_EQ(Lighting2DSettings::instance.get(), settings);

  asset->commonSettings.lightingResolution = 0.25f;
  // Copying the profile member by member would share this list, since it is held by pointer. The
  // size of 1 checked below therefore needs a deep copy, even though the holder in turn shares its
  // list with the profile it is given.
  asset->atlasSettings.spriteAtlasPreloadFolders->push_back("textures");
  settings->Update();
  EXPECT_EQ(Lighting2D::commonSettings.lightingResolution, 1) << "the shared asset changed, not the copy";
  EXPECT_EQ(Lighting2D::atlasSettings.spriteAtlasPreloadFolders->size(), 1u) << "the copy has its own folder list";

  // Editing the copy is the counterpart: 0.25 in the asset was ignored, but 0.75 in the copy
  // arrives at the next Update.
  settings->profile->commonSettings.lightingResolution = 0.75f;
  settings->Update();
  EXPECT_EQ(Lighting2D::commonSettings.lightingResolution, 0.75f);
}

TEST_F(LightingSettingsTest, WithoutInitializeCopyTheAssetItselfReachesTheSettings) {
  auto asset = std::make_shared<Lighting2DSettingsProfile>();
  Lighting2DSettings* settings = Settings(asset, false);
  EXPECT_EQ(settings->profile, asset);
  // The edit comes after the component woke, so it can arrive only if Update reads the shared
  // asset again.
  asset->commonSettings.darknessBuffer = false;
  settings->Update();
  EXPECT_FALSE(Lighting2D::commonSettings.darknessBuffer);
}

TEST_F(LightingSettingsTest, AComponentWithoutProfileRetriesEveryFrameAndChangesNothing) {
  Lighting2DSettings* settings = Settings(nullptr, false);
  EXPECT_EQ(settings->profile, nullptr);
  // 0.3 is not the default, so an Update that put defaults in place of a missing profile would be
  // noticed.
  Lighting2D::commonSettings.lightingResolution = 0.3f;
  settings->Update();
  EXPECT_EQ(Lighting2D::commonSettings.lightingResolution, 0.3f);
  // The earlier lookups found nothing, and that result must not be remembered, or the file written
  // now would never be picked up.
  WriteProfile(R"({"commonSettings": {"lightingResolution": 0.6}})");
  settings->Update();  // finds the default profile now and takes it
  ASSERT_NE(settings->profile, nullptr);
  EXPECT_EQ(settings->GetProfile().get(), Lighting2D::GetProfile());
  // The value is checked only after one more Update, so the test does not require the frame that
  // finds the profile to apply it as well.
  settings->Update();
  EXPECT_EQ(Lighting2D::commonSettings.lightingResolution, 0.6f);
}

TEST_F(LightingSettingsTest, GetAddsTheComponentToTheManagersObjectWhenTheSceneHasNone) {
  Lighting2DSettings* settings = Lighting2DSettings::Get();
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(settings->gameObject(), LightingManager2D::Get()->gameObject());
  EXPECT_EQ(Lighting2DSettings::Get(), settings);
  // The component shares the manager's object, so this destroys the manager along with it.
  engine::Object::DestroyImmediate(settings->gameObject());
  EXPECT_FALSE(Lighting2DSettings::instance) << "the instance reads as none once destroyed";
}

// One table of profile texts: what each leaves in the profile, and which warnings it gives.
TEST_F(LightingSettingsTest, ProfileTextsReadEveryKnownKeyAndWarnOncePerBadKey) {
  // The check is a plain function pointer, so the lambdas in the table cannot capture anything and
  // see only the profile passed to them.
  struct Case {
    const char* name;
    const char* text;
    int warnings;
    const char* warned;  // a text every warning holds ("" for none)
    void (*check)(const Lighting2DSettingsProfile&);
  };
  // Warnings are counted per bad key. In the top-level case "hdr" is as unknown as "brightness",
  // because it is read only inside commonSettings, which makes two warnings and leaves the real
  // hdr false.
  const Case cases[] = {
      {"empty object: every default", "{}", 0, "",
       [](const Lighting2DSettingsProfile& p) {
         EXPECT_EQ(p.renderingMode, RenderingMode::OnRender);
         EXPECT_TRUE(p.commonSettings.darknessBuffer);
         EXPECT_EQ(p.lightingSourceSettings.lightingBufferPreloadCount, 1);
       }},
      {"known keys, others missing",
       R"({"renderingMode": "OnPostRender", "commonSettings": {"darknessColor": [0.5, 0.25, 1, 1], "hdr": true},
           "atlasSettings": {"spriteAtlasSize": "px1024", "spriteAtlasPreloadFolders": ["A", "B"]},
           "lightingSourceSettings": {"fixedLightTextureSize": "px128", "textureFormat": "ARGBHalf"},
           "sortingLayer": {"Name": "Lights", "ID": 3, "Order": -5}, "triangulation": "Legacy"})",
       0, "",
       [](const Lighting2DSettingsProfile& p) {
         EXPECT_EQ(p.renderingMode, RenderingMode::OnPostRender);
         EXPECT_EQ(p.commonSettings.darknessColor, engine::Color(0.5f, 0.25f, 1, 1));
         EXPECT_TRUE(p.commonSettings.hdr);
         // Missing from a group that is otherwise given, this key keeps its default: a group is
         // filled key by key, not replaced whole.
         EXPECT_EQ(p.commonSettings.lightingResolution, 1);
         EXPECT_EQ(p.atlasSettings.spriteAtlasSize, SpriteAtlasSize::px1024);
         EXPECT_EQ(*p.atlasSettings.spriteAtlasPreloadFolders, (std::vector<std::string>{"A", "B"}));
         EXPECT_EQ(p.lightingSourceSettings.fixedLightTextureSize, LightingSourceTextureSize::px128);
         EXPECT_EQ(p.lightingSourceSettings.textureFormat, engine::RenderTextureFormat::ARGBHalf);
         EXPECT_EQ(p.sortingLayer.Name, "Lights");
         EXPECT_EQ(p.sortingLayer.ID, 3);
         EXPECT_EQ(p.sortingLayer.Order, -5);
         EXPECT_EQ(p.triangulation, Triangulation::Legacy);
       }},
      {"unknown top-level key", R"({"brightness": 2, "hdr": true})", 2, "lighting.json",
       [](const Lighting2DSettingsProfile& p) { EXPECT_FALSE(p.commonSettings.hdr); }},
      {"unknown nested key", R"({"commonSettings": {"hdrr": true, "drawRooms": false}})", 1, "'commonSettings.hdrr'",
       [](const Lighting2DSettingsProfile& p) { EXPECT_FALSE(p.commonSettings.drawRooms); }},
      {"wrong types keep their defaults",
       R"({"commonSettings": {"lightingResolution": "half", "darknessColor": [1, 0, 0], "darknessBuffer": 0}})", 3,
       "commonSettings.",
       [](const Lighting2DSettingsProfile& p) {
         // Each of the three values is refused on its own: a string for a number, three colour
         // parts where four are needed, and 0 where only true or false will do.
         EXPECT_EQ(p.commonSettings.lightingResolution, 1);
         EXPECT_EQ(p.commonSettings.darknessColor, engine::Color(0, 0, 0, 1));
         EXPECT_TRUE(p.commonSettings.darknessBuffer);
       }},
      {"an unknown member name is a wrong value", R"({"renderingMode": "Sideways", "sortingLayer": {"ID": 1.5}})", 2,
       "lighting.json",
       [](const Lighting2DSettingsProfile& p) {
         EXPECT_EQ(p.renderingMode, RenderingMode::OnRender);
         // 1.5 is refused, not cut to 1, so the ID stays at 0.
         EXPECT_EQ(p.sortingLayer.ID, 0);
       }},
      {"a group that is not an object", R"({"dayLightingSettings": true})", 1, "'dayLightingSettings'",
       [](const Lighting2DSettingsProfile& p) { EXPECT_TRUE(p.dayLightingSettings.drawDayShadows); }},
      {"not JSON", "{ renderingMode: OnRender", 1, "'lighting.json' is not a JSON object",
       [](const Lighting2DSettingsProfile& p) { EXPECT_EQ(p.renderingMode, RenderingMode::OnRender); }},
      {"JSON but not an object", "[1, 2]", 1, "not a JSON object",
       [](const Lighting2DSettingsProfile& p) { EXPECT_EQ(p.commonSettings.lightingResolution, 1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    auto profile = Lighting2DSettingsProfile::Parse(c.text, "lighting.json");
    // Parse gives a profile even for text that is not JSON, so callers get defaults where they
    // might expect null.
    ASSERT_NE(profile, nullptr);
    c.check(*profile);
    // The three counts must agree: the number of warnings, the number of log lines of any kind,
    // and the lines holding the expected text. Together they rule out both an extra message and a
    // warning that names the wrong key or source.
    EXPECT_EQ(log.Count(LogType::Warning), c.warnings);
    EXPECT_EQ(static_cast<int>(log.lines().size()), c.warnings);
    EXPECT_EQ(log.CountContaining(c.warned), c.warnings);
  }
}

TEST_F(LightingSettingsTest, AProfileOnDiskIsFoundByItsResourceName) {
  WriteProfile("not json at all");
  LogCapture log;
  Lighting2DSettingsProfile* profile = Lighting2D::GetProfile();
  ASSERT_NE(profile, nullptr) << "a broken profile is still a profile of defaults";
  // The warning names the resource without its extension, as it was asked for, not the path on
  // disk.
  EXPECT_EQ(log.CountContaining("'Profiles/Lighting Default' is not a JSON object"), 1);
  EXPECT_EQ(Lighting2D::GetProfile(), profile) << "cached";
}

TEST_F(LightingSettingsTest, TheShippedProfileReadsWithoutWarnings) {
  // The root must change before the first GetProfile, since the profile found is cached.
  engine::Resources::SetRoot(SHADEBALL_ASSETS_DIR);
  LogCapture log;
  Lighting2DSettingsProfile* profile = Lighting2D::GetProfile();
  ASSERT_NE(profile, nullptr);
  EXPECT_EQ(log.lines().size(), 0u);
  EXPECT_TRUE(profile->commonSettings.darknessBuffer);
  EXPECT_EQ(profile->renderingMode, RenderingMode::OnRender);
  // The light map is laid over the court only: the background (-10) is below, the walls (0),
  // paddles and ball above.
  EXPECT_GT(profile->sortingLayer.Order, -10);
  // With the bound above, this leaves the orders -9 to -1.
  EXPECT_LT(profile->sortingLayer.Order, 0);
}

}  // namespace

TEST_F(LightingSettingsTest, ASavedProfileLoadsBackWithTheSameValues) {
  // Every field away from its default, floats that binary cannot hold exactly included.
  Lighting2DSettingsProfile edited;
  edited.renderingPipeline = RenderingPipeline::Scriptable;
  edited.renderingMode = RenderingMode::OnPreRender;
  edited.sortingLayer = {"Lights", 4, -7};
  // These values are matched to fields by position, so a field added or moved in the struct needs
  // the same change here. The same goes for the other brace lists below.
  edited.commonSettings = {{0.14f, 0.3f, 0.7f, 0.9f}, 0.35f, true, false, false, false, false, false, false, false};
  edited.dayLightingSettings = {false, -47.5f, 0.62f, 0.1f};
  edited.atlasSettings.lightingSpriteAtlas = true;
  edited.atlasSettings.spriteAtlasScale = SpriteAtlasScale::X2;
  edited.atlasSettings.spriteAtlasSize = SpriteAtlasSize::px2048;
  // The second folder name contains quotes, so the writer has to escape them for the text to read
  // back.
  edited.atlasSettings.spriteAtlasPreloadFoldersCount = 2;
  *edited.atlasSettings.spriteAtlasPreloadFolders = {"Sprites", "Tiles \"a\""};
  edited.lightingSourceSettings = {false, LightingSourceTextureSize::px128, engine::RenderTextureFormat::DefaultHDR,
                                   true, 3};
  edited.triangulation = Triangulation::Legacy;

  const fs::path file = root_ / "Profiles" / "Lighting Default.json";
  // A file already stands at the target, so Save is tested replacing one and not just creating it.
  WriteProfile("{}");
  LogCapture log;
  ASSERT_TRUE(edited.Save(file));
  auto loaded = Lighting2DSettingsProfile::Load("Profiles/Lighting Default");
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(log.lines().size(), 0u) << "every key written is one the reader knows";
  // Equal texts cover every field that ToJson writes, but a field it left out would be missing
  // from both sides. The direct comparisons below guard a few fields against that.
  EXPECT_EQ(loaded->ToJson(), edited.ToJson());
  EXPECT_EQ(loaded->commonSettings.darknessColor, edited.commonSettings.darknessColor);
  EXPECT_EQ(loaded->commonSettings.lightingResolution, 0.35f);
  EXPECT_EQ(loaded->dayLightingSettings.sunDirection, -47.5f);
  EXPECT_EQ(*loaded->atlasSettings.spriteAtlasPreloadFolders, *edited.atlasSettings.spriteAtlasPreloadFolders);
  EXPECT_EQ(loaded->lightingSourceSettings.textureFormat, engine::RenderTextureFormat::DefaultHDR);
  EXPECT_EQ(loaded->triangulation, Triangulation::Legacy);
  // As a double, 0.14f is about 0.1400000006. The comma in the search text makes sure that no
  // further digits follow 0.14.
  EXPECT_NE(edited.ToJson().find("0.14,"), std::string::npos) << "floats are written in their shortest form";
  // Nothing but the profile itself is left in the folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(root_ / "Profiles"), fs::directory_iterator()), 1);
}

TEST_F(LightingSettingsTest, AProfileThatCannotBeWrittenLeavesTheOldFileAndSaysSo) {
  // This text differs from anything Save would write for a default profile, so an overwritten file
  // could not pass for the old one.
  WriteProfile("{\"hdr\": true}");
  const fs::path file = root_ / "Profiles" / "Lighting Default.json";
  Lighting2DSettingsProfile profile;
  profile.name = "Profiles/Lighting Default";
  LogCapture log;
  // A folder standing where the file should go cannot be replaced by a file.
  EXPECT_FALSE(profile.Save(root_ / "Profiles"));
  // Here the parent folder is missing, and Save must fail without creating it or throwing.
  EXPECT_FALSE(profile.Save(root_ / "No Such Folder" / "x.json"));
  EXPECT_EQ(log.CountContaining("cannot be written"), 2);
  // An unreadable file turns into empty text, so a lost profile fails the comparison instead of
  // stopping the test with an exception.
  EXPECT_EQ(engine::ReadAllText(file).value_or(""), "{\"hdr\": true}");
  EXPECT_EQ(std::distance(fs::directory_iterator(root_ / "Profiles"), fs::directory_iterator()), 1)
      << "no temporary file stays behind";
}
