#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/settings/settings_data.h"

namespace engine {
class GameObject;
class Text;
}

// The menu's settings controls: each change goes into the stored settings, is applied at once
// and saved; a change that could not be saved says so under the controls. The panel sits on
// its own object and takes the place of the menu's buttons and heading while it is open.
class SettingsPanel : public engine::Behaviour {
 public:
  static constexpr float kVolumeStep = 0.25f;

  engine::Ref<engine::Text> languageLabel;
  engine::Ref<engine::Text> volumeLabel;
  engine::Ref<engine::Text> fullscreenLabel;
  engine::Ref<engine::Text> vsyncLabel;
  engine::Ref<engine::Text> noteLabel;          // "not saved", when the last save failed
  engine::Ref<engine::GameObject> menuButtons;   // hidden while the panel is open
  engine::Ref<engine::GameObject> menuHeading;   // likewise
  engine::Ref<engine::GameObject> openButton;    // selected again on closing
  engine::Ref<engine::GameObject> firstControl;  // selected on opening

  void Start() override;
  // "Cancel" (Escape, the pad's B or Back) closes the panel like its Back button. Settings
  // changed elsewhere (the full-screen keys) show at once.
  void Update() override;

  void Open();
  void Close();

  // System, English, Français, Español, and round again; the texts change at once.
  void StepLanguage();
  // Volume up one step; from full it wraps round to silence.
  void StepVolume();
  void ToggleFullscreen();
  void ToggleVsync();
  // Shows the current settings on the labels.
  void RefreshLabels();

 private:
  void Commit();
  SettingsData shown_;
  bool shownSaveFailed_ = false;
};
