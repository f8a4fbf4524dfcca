#pragma once
#include <cstdint>
#include <string>

#include "game/settings/settings_data.h"
#include "game/settings/singleton.h"

// Keeps the player's settings for the whole run; loads "settings.json" once, when created.
// In every scene F11, or Alt with Return, switches full screen and stores it.
class SettingsManager : public Singleton<SettingsManager> {
 public:
  static constexpr const char* kTypeName = "SettingsManager";
  // A larger file is not read, so that a huge one cannot stall the start.
  static constexpr std::uintmax_t kMaxFileBytes = 64 * 1024;

  SettingsData data;
  std::string persistentPath;
  bool lastSaveFailed = false;  // the settings shown are not the stored ones

  void Awake() override;
  void Update() override;

  void SetPaths();
  void LoadData();
  // Writes `data` to the file; false (after an error line) when the file could not be written.
  bool SaveData();
  // Applies `data` to the game's mixer, the display and the renderer, then saves it.
  bool ApplyAndSave();
  void ToggleFullscreen();
};
