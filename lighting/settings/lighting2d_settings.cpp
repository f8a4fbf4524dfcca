/*
 * Picks the scene's profile on waking and copies it over the global settings at every update, so a
 * value written straight into those settings lasts only until then.
 */
#include "lighting/settings/lighting2d_settings.h"

#include "engine/core/game_object.h"
#include "lighting/manager/lighting_manager_2d.h"
#include "lighting/settings/lighting2d.h"
#include "lighting/settings/lighting2d_settings_profile.h"

Lighting2DSettings* Lighting2DSettings::Get() {
  if (instance) return instance.get();
  if (Lighting2DSettings* found = engine::FindObjectOfType<Lighting2DSettings>()) {
    instance = found;
    return found;
  }
  auto* added = LightingManager2D::Get()->gameObject()->AddComponent<Lighting2DSettings>();
  instance = added;
  return added;
}

void Lighting2DSettings::Awake() {
  instance = this;
  SetUpProfile();
}

void Lighting2DSettings::SetUpProfile() {
  if (!setProfile) {
    // Called to fill Lighting2D::profile, whose shared pointer is taken on the next line.
    Lighting2D::GetProfile();
    setProfile = Lighting2D::profile;
  }
  if (!setProfile)
    profile.reset();
  else
    profile = initializeCopy ? setProfile->Clone() : setProfile;
}

void Lighting2DSettings::Update() {
  if (!profile) {
    SetUpProfile();
    // A profile found here is first applied at the next update.
    return;
  }
  Lighting2D::UpdateByProfile(profile.get());
}
