#include "game/languages/localization_manager.h"

#include <SDL.h>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "game/languages/localization_data.h"

namespace {
const char* const kEnglishFile = "localizedText_en";

// Two-letter language of the player's first preferred locale, lower case; empty when unknown.
std::string PreferredLanguage() {
  SDL_Locale* locales = SDL_GetPreferredLocales();
  if (!locales) return {};
  std::string language = locales[0].language ? locales[0].language : "";
  SDL_free(locales);
  for (char& c : language) c = static_cast<char>(SDL_tolower(static_cast<unsigned char>(c)));
  return language;
}
}  // namespace

std::string LocalizationManager::SystemLanguageFile() {
  std::string language = PreferredLanguage();
  if (language == "fr") return "localizedText_fr";
  if (language == "es") return "localizedText_es";
  return kEnglishFile;
}

void LocalizationManager::Awake() {
  if (!instance) instance = this;
  else if (instance.get() != this) return;  // a later copy stays idle
  localizedText.clear();
  if (!TryLoadLocalizedText(SystemLanguageFile()) && !TryLoadLocalizedText(kEnglishFile)) {
    // Even without a usable table the manager stays, so look-ups keep answering.
    engine::Debug::LogError("No usable language table; texts show as missing");
  } else {
    isReady = true;
  }
  engine::Object::DontDestroyOnLoad(gameObject());
}

std::string LocalizationManager::GetLocalizedValue(const std::string& key) const {
  auto it = localizedText.find(key);
  return it == localizedText.end() ? missingTextString : it->second;
}

void LocalizationManager::LoadLocalizedText(const std::string& fileName) { TryLoadLocalizedText(fileName); }

bool LocalizationManager::TryLoadLocalizedText(const std::string& fileName) {
  localizedText.clear();
  std::string path = "Languages/" + fileName;
  engine::Debug::Log(path);
  auto text = engine::Resources::LoadText(path);
  if (!text) {
    engine::Debug::LogError("Cannot find file!");
    return true;
  }
  std::string error;
  auto data = LocalizationData::FromJson(*text, error);
  if (!data) {
    engine::Debug::LogError("Cannot load language table " + path + ": " + error);
    return false;
  }
  for (const LocalizationItem& item : data->items)
    if (!localizedText.emplace(item.key, item.value).second) {
      engine::Debug::LogError("Language table " + path + " repeats the key \"" + item.key + "\"");
      return false;
    }
  engine::Debug::Log("Data loaded, dictionary contains: " + std::to_string(localizedText.size()) + " entries");
  isReady = true;
  return true;
}
