#pragma once
#include "engine/core/component.h"

// The showcase's own lighting profile ("Profiles/Lighting Showcase"), applied every frame while
// the scene runs, unless the run chose a profile of its own (--lighting-profile), which then
// stays. When the scene goes, the run's profile is applied again, so that the scenes after it
// look as before.
class ShowcaseLook : public engine::Behaviour {
 public:
  static constexpr const char* profilePath = "Profiles/Lighting Showcase";

  void Awake() override;
  void OnDestroy() override;
};
