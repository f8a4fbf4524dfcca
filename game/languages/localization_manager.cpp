/*
 * Turns a settings slot into a table name, loads that table into one in-memory map and answers
 * text look-ups from it. Awake does this for the stored slot and UseLanguage for a newly chosen
 * one, both falling back to English. Each load replaces the whole map, and `isReady` records
 * whether the last fallback chain ended without a broken table.
 */
#include "game/languages/localization_manager.h"

#include <SDL.h>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "engine/core/world.h"
#include "game/languages/language_choice.h"
#include "game/languages/localization_data.h"
#include "game/languages/localized_text.h"
#include "game/settings/settings_manager.h"

namespace {
const char* const kEnglishFile = "localizedText_en";

// Two-letter language of the player's first preferred locale, lower case; empty when unknown.
std::string PreferredLanguage() {
  SDL_Locale* locales = SDL_GetPreferredLocales();
  if (!locales) return {};
  // Copied into a string before the free below, which releases the text along with the list.
  std::string language = locales[0].language ? locales[0].language : "";
  SDL_free(locales);
  for (char& c : language) c = static_cast<char>(SDL_tolower(static_cast<unsigned char>(c)));
  return language;
}
}  // namespace

std::string LocalizationManager::SystemLanguageFile() {
  std::string language = PreferredLanguage();
  // SDL keeps the country in a separate field, so a Canadian French device also compares equal to
  // "fr".
  if (language == "fr") return "localizedText_fr";
  if (language == "es") return "localizedText_es";
  return kEnglishFile;
}

std::string LocalizationManager::LanguageFile(std::int32_t lang) {
  const LanguageOption* option = FindLanguageOption(lang);
  if (!option)
    engine::Debug::LogWarning("The stored language slot " + std::to_string(lang) +
                              " is not one the game knows; the system's language is used");
  // The system's own slot has an option but no file name, so it ends up at the same call as an
  // unknown slot, without the warning.
  return option && option->fileName ? option->fileName : SystemLanguageFile();
}

void LocalizationManager::Awake() {
  if (!instance) instance = this;
  else if (instance.get() != this) return;  // a later copy stays idle
  localizedText.clear();
  LoadWithFallback(LanguageFile(SettingsManager::Instance()->data.lang));
  // The object outlives scene changes, and the loaded table with it.
  engine::Object::DontDestroyOnLoad(gameObject());
}

void LocalizationManager::LoadWithFallback(const std::string& fileName) {
  TableLoad result = TryLoadLocalizedText(fileName);
  // A broken English table is tried once more, as the fallback; a missing one is not.
  if (result == TableLoad::Broken || (result == TableLoad::Missing && fileName != kEnglishFile))
    result = TryLoadLocalizedText(kEnglishFile);
  // Missing can only be left over from English itself. It counts as ready with an empty map, so
  // look-ups return `missingTextString`.
  isReady = result != TableLoad::Broken;
  // Even without a usable table the manager stays, so look-ups keep answering.
  if (result == TableLoad::Broken) engine::Debug::LogError("No usable language table; texts show as missing");
}

void LocalizationManager::UseLanguage(std::int32_t lang) {
  // The table has to be in place before the texts refresh. The slot is not written to the settings
  // here.
  LoadWithFallback(LanguageFile(lang));
  // Hidden texts too (the menu's buttons while the settings are open), so they show it on return.
  for (engine::GameObject* go : engine::World::Objects())
    for (LocalizedText* text : go->GetComponents<LocalizedText>()) text->Refresh();
}

// Returns a copy, so the caller's text stays valid when a later load clears the map.
std::string LocalizationManager::GetLocalizedValue(const std::string& key) const {
  auto it = localizedText.find(key);
  return it == localizedText.end() ? missingTextString : it->second;
}

// No fallback here: a missing file leaves the map empty and `isReady` as it was.
void LocalizationManager::LoadLocalizedText(const std::string& fileName) { TryLoadLocalizedText(fileName); }

LocalizationManager::TableLoad LocalizationManager::TryLoadLocalizedText(const std::string& fileName) {
  // Emptied before anything can fail, so a failed load never leaves the previous language showing.
  // The repeat check below needs it too: keys left from another table would count as duplicates.
  localizedText.clear();
  std::string path = "Languages/" + fileName;
  engine::Debug::LogDebug(path);
  auto text = engine::Resources::LoadText(path);
  if (!text) {
    engine::Debug::LogError("Cannot find file!");
    return TableLoad::Missing;
  }
  std::string error;
  auto data = LocalizationData::FromJson(*text, error);
  if (!data) {
    engine::Debug::LogError("Cannot load language table " + path + ": " + error);
    return TableLoad::Broken;
  }
  for (const LocalizationItem& item : data->items)
    if (!localizedText.emplace(item.key, item.value).second) {
      // emplace keeps the first value of a repeated key; the entries read so far stay in the map
      // until the next load.
      engine::Debug::LogError("Language table " + path + " repeats the key \"" + item.key + "\"");
      return TableLoad::Broken;
    }
  engine::Debug::LogDebug("Data loaded, dictionary contains: " + std::to_string(localizedText.size()) + " entries");
  isReady = true;
  return TableLoad::Loaded;
}
