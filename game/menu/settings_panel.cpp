#include "game/menu/settings_panel.h"

#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/ui/text.h"
#include "game/languages/localization_manager.h"
#include "game/menu/menu_controls.h"
#include "game/services/game_audio_mixer.h"
#include "game/settings/settings_apply.h"
#include "game/settings/settings_manager.h"

namespace {
std::string Localized(const std::string& key) {
  return LocalizationManager::instance ? LocalizationManager::instance->GetLocalizedValue(key) : key;
}

// Between a caption and its value: ": ", or the table's own (French sets a no-break space before
// the colon).
std::string Separator() {
  LocalizationManager* manager = LocalizationManager::instance.get();
  if (!manager || !manager->localizedText.contains("settings_separator")) return ": ";
  return manager->GetLocalizedValue("settings_separator");
}

void Show(engine::Text* label, const std::string& key, const std::string& value) {
  if (label) label->text = Localized(key) + Separator() + value;
}

std::string OnOff(bool on) { return Localized(on ? "settings_on" : "settings_off"); }
}  // namespace

void SettingsPanel::Start() { RefreshLabels(); }

void SettingsPanel::Update() {
  if (engine::Input::GetButtonDown("Cancel")) Close();
}

void SettingsPanel::Open() {
  for (auto* part : {menuButtons.get(), menuHeading.get()})
    if (part) part->SetActive(false);
  gameObject()->SetActive(true);
  ReselectControl(firstControl.get());
}

void SettingsPanel::Close() {
  gameObject()->SetActive(false);
  for (auto* part : {menuButtons.get(), menuHeading.get()})
    if (part) part->SetActive(true);
  ReselectControl(openButton.get());
}

void SettingsPanel::StepVolume() {
  float& volume = SettingsManager::Instance()->data.volume;
  // Steps land on multiples of the step, whatever the stored value was.
  float next = (std::floor(volume / kVolumeStep + 1e-3f) + 1) * kVolumeStep;
  volume = next > 1 + 1e-3f ? 0.0f : std::fmin(next, 1.0f);
  Commit();
}

void SettingsPanel::ToggleFullscreen() {
  bool& fullscreen = SettingsManager::Instance()->data.fullscreen;
  fullscreen = !fullscreen;
  Commit();
}

void SettingsPanel::ToggleVsync() {
  bool& vsync = SettingsManager::Instance()->data.vsync;
  vsync = !vsync;
  Commit();
}

void SettingsPanel::RefreshLabels() {
  const SettingsData& data = SettingsManager::Instance()->data;
  Show(volumeLabel.get(), "settings_volume", std::to_string(static_cast<int>(std::lround(data.volume * 100))) + "%");
  Show(fullscreenLabel.get(), "settings_fullscreen", OnOff(data.fullscreen));
  Show(vsyncLabel.get(), "settings_vsync", OnOff(data.vsync));
}

void SettingsPanel::Commit() {
  SettingsManager* settings = SettingsManager::Instance();
  ApplySettings(settings->data, GameAudioMixer().get());
  settings->SaveData();
  RefreshLabels();
}
