#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class GameObject;
class Text;
}

// The menu's settings controls: each change goes into the stored settings, is applied at once
// and saved. The language is not offered: it follows the system. The panel sits on its own
// object and takes the place of the menu's buttons and heading while it is open.
class SettingsPanel : public engine::Behaviour {
 public:
  static constexpr float kVolumeStep = 0.25f;

  engine::Ref<engine::Text> volumeLabel;
  engine::Ref<engine::Text> fullscreenLabel;
  engine::Ref<engine::Text> vsyncLabel;
  engine::Ref<engine::GameObject> menuButtons;   // hidden while the panel is open
  engine::Ref<engine::GameObject> menuHeading;   // likewise
  engine::Ref<engine::GameObject> openButton;    // selected again on closing
  engine::Ref<engine::GameObject> firstControl;  // selected on opening

  void Start() override;
  // "Cancel" (Escape, the pad's B or Back) closes the panel like its Back button.
  void Update() override;

  void Open();
  void Close();

  // Volume up one step; from full it wraps round to silence.
  void StepVolume();
  void ToggleFullscreen();
  void ToggleVsync();
  // Shows the current settings on the labels.
  void RefreshLabels();

 private:
  void Commit();
};
