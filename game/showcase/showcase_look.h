#pragma once
#include <memory>

#include "engine/core/component.h"
#include "engine/core/object.h"

class Lighting2DSettings;
class Lighting2DSettingsProfile;

// The showcase's own lighting profile ("Profiles/Lighting Showcase"), applied every frame while
// the scene runs, unless the run chose a profile of its own (--lighting-profile), which then
// stays. A map may name another one (UseProfile). When the scene goes, the run's profile is
// applied again, so that the scenes after it look as before.
class ShowcaseLook : public engine::Behaviour {
 public:
  static constexpr const char* profilePath = "Profiles/Lighting Showcase";

  // Applies `profile` in place of the showcase's own from now on; none: its own again. Nothing
  // changes while the run's own profile stays.
  void UseProfile(std::shared_ptr<Lighting2DSettingsProfile> profile);

  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Ref<Lighting2DSettings> settings_;
  std::shared_ptr<Lighting2DSettingsProfile> own_;
};
