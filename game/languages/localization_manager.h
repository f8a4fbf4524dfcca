#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/core/component.h"
#include "engine/core/object.h"

// Serves every text the player reads, from the table of the language stored in the settings,
// or of the system's language.
class LocalizationManager : public engine::Behaviour {
 public:
  static inline engine::Ref<LocalizationManager> instance;

  std::unordered_map<std::string, std::string> localizedText;
  bool isReady = false;
  std::string missingTextString = "Localized text not found";

  void Awake() override;

  std::string GetLocalizedValue(const std::string& key) const;
  // Replaces the table with the resource "Languages/" + fileName.
  void LoadLocalizedText(const std::string& fileName);
  bool GetIsReady() const { return isReady; }
  void SetIsReady(bool ready) { isReady = ready; }

  // Switches to the language of a settings slot and shows it at once in every localized text.
  void UseLanguage(std::int32_t lang);

  // "localizedText_fr" or "localizedText_es" for those system languages, else "localizedText_en".
  static std::string SystemLanguageFile();
  // The table of a settings slot: its own, or the system's for -1 and (with a warning) for a
  // slot the game does not know.
  static std::string LanguageFile(std::int32_t lang);

 private:
  enum class TableLoad { Loaded, Missing, Broken };
  TableLoad TryLoadLocalizedText(const std::string& fileName);
  // The table of `fileName`, else English; a missing English table leaves it empty.
  void LoadWithFallback(const std::string& fileName);
};
