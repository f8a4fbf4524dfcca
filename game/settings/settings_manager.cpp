#include "game/settings/settings_manager.h"

#include <filesystem>
#include <system_error>

#include "engine/core/application.h"
#include "engine/core/debug.h"
#include "engine/core/resources.h"
#include "engine/input/input.h"
#include "game/services/game_audio_mixer.h"
#include "game/settings/settings_apply.h"

void SettingsManager::Awake() {
  // For a duplicate the base call asks for its object's destruction but does not end this method,
  // so the copy still loads its own data.
  Singleton<SettingsManager>::Awake();
  SetPaths();
  LoadData();
}

void SettingsManager::SetPaths() {
  std::string folder = engine::Application::persistentDataPath().string();
  // The platform folder may already end in a separator; the file name always follows one "/".
  while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
  persistentPath = folder + "/" + "settings.json";
}

void SettingsManager::LoadData() {
  engine::Debug::LogDebug("Load Data at " + persistentPath);
  data = SettingsData{};
  std::error_code ec;
  if (!std::filesystem::exists(std::filesystem::symlink_status(persistentPath, ec))) {
    data = SettingsData::FirstStart();  // no file yet: the game's first start on this machine
    return;
  }
  // A broken file is left as it is: the defaults serve this run, and the next save replaces it.
  std::string why;
  auto text = engine::ReadAllText(persistentPath, kMaxFileBytes, &why);
  if (!text) {
    engine::Debug::LogWarning("Settings file " + persistentPath + " " + why + "; using the default settings");
    return;
  }
  std::string problems;
  auto loaded = SettingsData::FromJson(*text, &problems);
  if (!loaded) {
    engine::Debug::LogWarning("Settings file " + persistentPath + " is not a settings object; using the default settings");
    return;
  }
  if (!problems.empty())
    engine::Debug::LogWarning("Settings file " + persistentPath + ": " + problems);
  data = *loaded;
}

bool SettingsManager::SaveData() {
  std::string why;
  lastSaveFailed = !engine::WriteAllTextAtomic(persistentPath, data.ToJson(), &why);
  if (lastSaveFailed)
    engine::Debug::LogError("Cannot write settings file " + persistentPath + " " + why + "; the previous file is kept");
  else if (!why.empty())
    engine::Debug::LogWarning("Settings file " + persistentPath + " " + why);
  return !lastSaveFailed;
}

bool SettingsManager::ApplyAndSave() {
  // Applying comes first, so the player gets the change even when the write fails.
  ApplySettings(data, GameAudioMixer().get());
  return SaveData();
}

void SettingsManager::ToggleFullscreen() {
  data.fullscreen = !data.fullscreen;
  ApplyAndSave();
}

void SettingsManager::Update() {
  if (instance.get() != this) return;  // a copy on its way out does not toggle twice
  using engine::Input;
  using engine::KeyCode;
  bool alt = Input::GetKey(KeyCode::LeftAlt) || Input::GetKey(KeyCode::RightAlt);
  // Alt may be held for any time, but F11 and Return count only on the frame they go down, so
  // holding them toggles once.
  if (Input::GetKeyDown(KeyCode::F11) || (alt && Input::GetKeyDown(KeyCode::Return))) ToggleFullscreen();
}
