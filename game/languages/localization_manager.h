#pragma once
#include <string>
#include <unordered_map>

#include "engine/core/component.h"
#include "engine/core/object.h"

// Serves every text the player reads, from the table of the system's language.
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

  // "localizedText_fr" or "localizedText_es" for those system languages, else "localizedText_en".
  static std::string SystemLanguageFile();

 private:
  // False when the table is broken; a missing table is not a failure (it stays empty).
  bool TryLoadLocalizedText(const std::string& fileName);
};
