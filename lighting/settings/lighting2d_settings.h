#pragma once
#include <memory>

#include "engine/core/component.h"
#include "engine/core/object.h"

class Lighting2DSettingsProfile;

// A scene component that applies its profile to the lighting settings every frame.
class Lighting2DSettings : public engine::Behaviour {
 public:
  // Works on a private copy of the profile instead of the shared asset.
  bool initializeCopy = false;
  // The profile chosen for the scene; the default profile when none was chosen.
  std::shared_ptr<Lighting2DSettingsProfile> setProfile;
  // The profile in use: the copy, or setProfile itself.
  std::shared_ptr<Lighting2DSettingsProfile> profile;

  // The last one that started.
  static inline engine::Ref<Lighting2DSettings> instance;

  void SetProfile(std::shared_ptr<Lighting2DSettingsProfile> value) { setProfile = std::move(value); }
  const std::shared_ptr<Lighting2DSettingsProfile>& GetProfile() const { return setProfile; }

  // The instance, else the first in the scene, else a new one on the lighting manager's object.
  static Lighting2DSettings* Get();

  void Awake() override;
  void Update() override;

 private:
  void SetUpProfile();
};

// Reserved for profiling settings; it has no members.
class Lighting2DProfiler {};
