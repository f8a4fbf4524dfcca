/*
 * Checks which language table LocalizationManager loads and what it answers when that table is
 * broken or missing. A test fixes the system language through an SDL hint, may write its own
 * tables or a settings file, and then creates the manager, which loads its table during creation,
 * so look-ups work without running a frame. The captured log shows which tables were tried. Tests
 * that loop over cases clear the world after each one, because a manager created while another is
 * alive stays idle.
 */
#include <SDL.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "../game_fixture.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "game/languages/localization_manager.h"

using engine::LogCapture;
using engine::LogType;

namespace {

class LocalizationTest : public GameTest {
 protected:
  void TearDown() override {
    // SDL hints belong to the whole process, so a locale left set here would carry over into later
    // tests.
    SDL_ResetHint(SDL_HINT_PREFERRED_LOCALES);
    GameTest::TearDown();
  }
  static void SetSystemLocale(const char* locale) { SDL_SetHint(SDL_HINT_PREFERRED_LOCALES, locale); }
  static LocalizationManager* CreateManager(const std::string& name = "LocalizationManager") {
    return engine::GameObject::Create(name)->AddComponent<LocalizationManager>();
  }
  // Serves resources from a folder of this test's own tables.
  void UseTables(const std::vector<std::pair<std::string, std::string>>& files) {
    for (auto& [name, text] : files) WriteFile(dataDir / "assets" / "Languages" / (name + ".json"), text);
    // The root moves even when no files were given, which keeps the shipped tables out of reach
    // and makes a missing table possible.
    engine::Resources::SetRoot(dataDir / "assets");
  }
  static std::set<std::string> KeysOf(const std::string& file) {
    auto json = engine::Resources::LoadJson("Languages/" + file);
    std::set<std::string> keys;
    // A table that cannot be loaded yields an empty set, and two empty sets compare equal. That is
    // why the English set is first checked for known keys.
    if (json)
      for (auto& item : (*json)["items"]) keys.insert(item["key"].get<std::string>());
    return keys;
  }
};

const char* const kEnglish = R"({"items":[{"key":"a","value":"A en"},{"key":"b","value":"B en"}]})";

TEST_F(LocalizationTest, SystemLanguageChoosesTheTable) {
  struct Case {
    const char* locale;
    const char* file;
    const char* quit;
  };
  // Only the language part counts and the first listed locale decides, so "fr_CA,en_US" gives
  // French. A language without a table, such as German, and an empty list both give English.
  const std::vector<Case> cases = {{"de_DE", "localizedText_en", "Quit"},  {"fr_FR", "localizedText_fr", "Quitter"},
                                   {"fr_CA,en_US", "localizedText_fr", "Quitter"}, {"es_MX", "localizedText_es", "Salir"},
                                   {"en_GB", "localizedText_en", "Quit"},  {"", "localizedText_en", "Quit"}};
  for (const Case& c : cases) {
    SetSystemLocale(c.locale);
    LogCapture log;
    EXPECT_EQ(LocalizationManager::SystemLanguageFile(), c.file) << c.locale;
    LocalizationManager* manager = CreateManager();
    EXPECT_EQ(LocalizationManager::instance.get(), manager);
    EXPECT_TRUE(log.Contains(std::string("Languages/") + c.file)) << c.locale;
    EXPECT_EQ(manager->GetLocalizedValue("menu_exit"), c.quit) << c.locale;
    EXPECT_TRUE(manager->GetIsReady());
    EXPECT_EQ(log.Count(LogType::Error), 0);
    engine::World::Clear();
  }
}

TEST_F(LocalizationTest, ShippedTablesShareTheirKeysAndAreAccented) {
  std::set<std::string> english = KeysOf("localizedText_en");
  EXPECT_TRUE(english.count("game_p1_win"));
  EXPECT_TRUE(english.count("game_p2_win"));
  EXPECT_EQ(KeysOf("localizedText_fr"), english);
  EXPECT_EQ(KeysOf("localizedText_es"), english);
  SetSystemLocale("fr_FR");
  EXPECT_EQ(CreateManager()->GetLocalizedValue("settings_fullscreen"), "Plein écran");
  engine::World::Clear();
  SetSystemLocale("es_ES");
  EXPECT_EQ(CreateManager()->GetLocalizedValue("game_victory"), "¡Victoria!");
}

TEST_F(LocalizationTest, BrokenFrenchOrSpanishTableFallsBackToEnglish) {
  struct Case {
    const char* locale;
    const char* file;
    std::string text;
  };
  // In order: a duplicate key, no "items" array, JSON cut off in the middle, and an item without a
  // value. The first one has already supplied a usable "a" when the duplicate turns up, so
  // expecting "A en" shows that entries read before the failure are dropped.
  const std::vector<Case> cases = {
      {"fr_FR", "localizedText_fr", R"({"items":[{"key":"a","value":"A fr"},{"key":"a","value":"encore"}]})"},
      {"es_ES", "localizedText_es", R"({"entries":[]})"},
      {"fr_FR", "localizedText_fr", "{\"items\":[{\"key\":\"a\""},
      {"es_ES", "localizedText_es", R"({"items":[{"key":"a"}]})"},
  };
  for (const Case& c : cases) {
    UseTables({{"localizedText_en", kEnglish}, {c.file, c.text}});
    SetSystemLocale(c.locale);
    LogCapture log;
    LocalizationManager* manager = CreateManager();
    // One error for the broken table; the English load that follows adds none.
    EXPECT_EQ(log.Count(LogType::Error), 1) << c.text;
    EXPECT_EQ(manager->GetLocalizedValue("a"), "A en") << c.text;
    EXPECT_EQ(manager->localizedText.size(), 2u);
    EXPECT_TRUE(manager->isReady);
    engine::World::Clear();
  }
}

// A missing table is reported with the same line as always, and English serves as for a broken
// one; with English missing too, every look-up answers the missing text.
TEST_F(LocalizationTest, MissingTableFallsBackToEnglish) {
  const char* const missing = "Localized text not found";
  // The last case counts two failures, one for French and one for the English fallback.
  struct Case {
    const char* locale;
    bool englishShipped;
    const char* a;
    int cannotFind;  // "Cannot find file!" lines
  } cases[] = {
      {"fr_FR", true, "A en", 1},
      {"es_ES", true, "A en", 1},
      {"en_US", false, missing, 1},  // English was the choice: it is not tried twice
      {"fr_FR", false, missing, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.locale) + (c.englishShipped ? " with English" : " without English"));
    std::vector<std::pair<std::string, std::string>> tables;
    if (c.englishShipped) tables.push_back({"localizedText_en", kEnglish});
    UseTables(tables);
    SetSystemLocale(c.locale);
    LogCapture log;
    LocalizationManager* manager = CreateManager();
    EXPECT_EQ(log.CountContaining("Cannot find file!"), c.cannotFind);
    EXPECT_EQ(manager->GetLocalizedValue("a"), c.a);
    EXPECT_EQ(manager->GetLocalizedValue("game_p1_win"), missing);
    // A missing table still leaves the manager ready, unlike a broken English table, which leaves
    // isReady false.
    EXPECT_TRUE(manager->isReady);
    engine::World::Clear();
    // UseTables only adds files, so the English table of the second case would otherwise still be
    // there for the cases that need it missing.
    std::filesystem::remove_all(dataDir / "assets");
  }
}

// The stored choice overrides the system's language; -1, and a slot the game does not know,
// follow the system.
TEST_F(LocalizationTest, StoredLanguageChoosesTheTable) {
  SetSystemLocale("es_ES");
  struct Case {
    int lang;
    const char* quit;
    // Slot 2 and the system's Spanish give the same word, so for that case it is the absence of a
    // warning that shows the slot was recognised. Slot 7 also ends in Spanish, but with one
    // warning.
    int warnings;
  } cases[] = {{-1, "Salir", 0}, {0, "Quit", 0}, {1, "Quitter", 0}, {2, "Salir", 0}, {7, "Salir", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lang);
    // Written before the manager exists, because the table is chosen while it is being created.
    WriteFile(dataDir / "settings.json", "{\"lang\":" + std::to_string(c.lang) + "}");
    LogCapture log;
    LocalizationManager* manager = CreateManager();
    EXPECT_EQ(manager->GetLocalizedValue("menu_exit"), c.quit);
    EXPECT_EQ(log.CountContaining("language slot"), c.warnings);
    engine::World::Clear();
  }
}

TEST_F(LocalizationTest, LoadMessageCountsDistinctKeysAndReloadReplaces) {
  UseTables({{"localizedText_en", kEnglish},
             {"localizedText_fr", R"({"items":[{"key":"x","value":"1"},{"key":"y","value":"2"},{"key":"z","value":"3"}]})"}});
  LogCapture log;
  LocalizationManager* manager = CreateManager();
  EXPECT_TRUE(log.Contains("Data loaded, dictionary contains: 2 entries"));
  // The new table replaces the old one: merging a and b with x, y and z would report 5 entries,
  // not 3.
  manager->LoadLocalizedText("localizedText_fr");
  EXPECT_TRUE(log.Contains("Data loaded, dictionary contains: 3 entries"));
  EXPECT_EQ(manager->GetLocalizedValue("a"), "Localized text not found");
  EXPECT_EQ(manager->GetLocalizedValue("z"), "3");
}

TEST_F(LocalizationTest, BrokenEnglishTableStillAnswersAndIsKept) {
  UseTables({{"localizedText_en", R"({"items":[{"key":"a","value":"1"},{"key":"a","value":"2"}]})"}});
  engine::SceneManager::RegisterScene("Next", [] {});
  LogCapture log;
  // A Ref can still be tested after the scene change, when a raw pointer to a destroyed manager
  // would dangle.
  engine::Ref<LocalizationManager> manager = CreateManager();
  int englishLoads = 0;
  // The whole message must match, and each match adds 1 to the count.
  for (const auto& line : log.lines()) englishLoads += line.message == "Languages/localizedText_en";
  EXPECT_EQ(englishLoads, 2);  // English was both the choice and the fallback
  EXPECT_FALSE(manager->isReady);
  // The first value of a duplicated key stays in use even though the load failed, since there is
  // no further table to fall back on.
  EXPECT_EQ(manager->GetLocalizedValue("a"), "1");
  engine::SceneManager::LoadScene("Next");
  RunFrames(1);
  EXPECT_TRUE(manager);
}

TEST_F(LocalizationTest, SecondManagerStaysIdleAndFirstSurvivesLoads) {
  // The second manager is created by the scene's own builder, so it appears while the first is
  // still alive.
  engine::SceneManager::RegisterScene("Next", [] { CreateManager("LaterCopy"); });
  engine::Ref<LocalizationManager> first = CreateManager();
  // Capturing starts after the first manager has loaded, so any "Languages/" line would have to
  // come from the copy.
  LogCapture log;
  engine::SceneManager::LoadScene("Next");
  RunFrames(1);
  ASSERT_TRUE(first);
  EXPECT_EQ(LocalizationManager::instance.get(), first.get());
  EXPECT_FALSE(log.Contains("Languages/"));
  auto* copy = engine::GameObject::Find("LaterCopy");
  ASSERT_NE(copy, nullptr);  // idle, not destroyed
  EXPECT_TRUE(copy->GetComponent<LocalizationManager>()->localizedText.empty());
}

}  // namespace
