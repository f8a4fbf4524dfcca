#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Text;
}

// The menu's settings controls: each change goes into the stored settings, is applied at once
// and saved. The language is not offered: it follows the system.
class SettingsPanel : public engine::Behaviour {
 public:
  static constexpr float kVolumeStep = 0.25f;

  engine::Ref<engine::Text> volumeLabel;
  engine::Ref<engine::Text> fullscreenLabel;
  engine::Ref<engine::Text> vsyncLabel;

  void Start() override;

  // Volume up one step; from full it wraps round to silence.
  void StepVolume();
  void ToggleFullscreen();
  void ToggleVsync();
  // Shows the current settings on the labels.
  void RefreshLabels();

 private:
  void Commit();
};
