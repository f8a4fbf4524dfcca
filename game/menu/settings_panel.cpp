/*
 * Lets the player change the stored settings in place and shows them on labels. Most steps edit
 * SettingsManager's data directly and end in Commit, which applies, saves and redraws; full screen
 * goes through the manager's own toggle. RefreshLabels keeps a copy of what it last showed, and
 * Update compares against that copy to notice changes made elsewhere.
 */
#include "game/menu/settings_panel.h"

#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/ui/text.h"
#include "game/languages/language_choice.h"
#include "game/languages/localization_manager.h"
#include "game/menu/menu_controls.h"
#include "game/settings/settings_apply.h"
#include "game/settings/settings_manager.h"

namespace {
// With no manager the key itself is shown.
std::string Localized(const std::string& key) {
  return LocalizationManager::instance ? LocalizationManager::instance->GetLocalizedValue(key) : key;
}

// Between a caption and its value: ": ", or the table's own (French sets a no-break space before
// the colon).
std::string Separator() {
  LocalizationManager* manager = LocalizationManager::instance.get();
  // Tested first because GetLocalizedValue would answer a missing key with its "not found" text,
  // which would then stand between every caption and value.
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
  const SettingsManager* settings = SettingsManager::Instance();
  // The save flag is compared as well, since a save can fail or recover without any setting
  // changing.
  if (settings->data != shown_ || settings->lastSaveFailed != shownSaveFailed_) RefreshLabels();
}

void SettingsPanel::Open() {
  for (auto* part : {menuButtons.get(), menuHeading.get()})
    if (part) part->SetActive(false);
  gameObject()->SetActive(true);
  // Comes after the activation above, so the control is on an active panel when selected.
  ReselectControl(firstControl.get());
}

void SettingsPanel::Close() {
  gameObject()->SetActive(false);
  for (auto* part : {menuButtons.get(), menuHeading.get()})
    if (part) part->SetActive(true);
  // The button is selected only once the menu parts are shown again.
  ReselectControl(openButton.get());
}

void SettingsPanel::StepLanguage() {
  // A reference into the shared settings, so the assignment below changes the stored value itself.
  std::int32_t& lang = SettingsManager::Instance()->data.lang;
  lang = NextLanguage(lang);
  // Loaded before Commit, so the labels redrawn there already use the new language.
  if (LocalizationManager::instance) LocalizationManager::instance->UseLanguage(lang);
  Commit();
}

void SettingsPanel::StepVolume() {
  float& volume = SettingsManager::Instance()->data.volume;
  // Steps land on multiples of the step, whatever the stored value was.
  float next = (std::floor(volume / kVolumeStep + 1e-3f) + 1) * kVolumeStep;
  // From 0.6 the floor gives 2 and the next step 0.75; from 1.0 it gives 4 and then 1.25, which
  // wraps to 0. The small tolerance counts a value just below a step as on it: 0.2499 goes to 0.5,
  // not 0.25.
  volume = next > 1 + 1e-3f ? 0.0f : std::fmin(next, 1.0f);
  Commit();
}

void SettingsPanel::ToggleFullscreen() {
  SettingsManager::Instance()->ToggleFullscreen();
  RefreshLabels();
}

void SettingsPanel::ToggleVsync() {
  bool& vsync = SettingsManager::Instance()->data.vsync;
  vsync = !vsync;
  Commit();
}

void SettingsPanel::RefreshLabels() {
  const SettingsManager* settings = SettingsManager::Instance();
  const SettingsData& data = settings->data;
  shown_ = data;
  shownSaveFailed_ = settings->lastSaveFailed;
  // A slot the game does not know follows the system, and says so.
  const LanguageOption* language = FindLanguageOption(data.lang);
  Show(languageLabel.get(), "settings_language", Localized(language ? language->nameKey : "language_system"));
  // Rounded rather than cut off, so a float slightly under 0.75 still reads 75%.
  Show(volumeLabel.get(), "settings_volume", std::to_string(static_cast<int>(std::lround(data.volume * 100))) + "%");
  Show(fullscreenLabel.get(), "settings_fullscreen", OnOff(data.fullscreen));
  // What the player gets: the stored switch maps inverted onto the renderer.
  Show(vsyncLabel.get(), "settings_vsync", OnOff(VSyncCountFor(data.vsync) > 0));
  // An empty text removes the note after a later save succeeds.
  if (noteLabel) noteLabel->text = settings->lastSaveFailed ? Localized("settings_not_saved") : "";
}

void SettingsPanel::Commit() {
  SettingsManager::Instance()->ApplyAndSave();
  RefreshLabels();
}
