#pragma once
#include <string>

#include "game/settings/settings_data.h"
#include "game/settings/singleton.h"

// Keeps the player's settings for the whole run; loads "settings.json" once, when created.
class SettingsManager : public Singleton<SettingsManager> {
 public:
  static constexpr const char* kTypeName = "SettingsManager";

  SettingsData data;
  std::string persistentPath;

  void Awake() override;

  void SetPaths();
  void LoadData();
  // Writes `data` to the file; false (after an error line) when the file could not be written.
  bool SaveData();
};
