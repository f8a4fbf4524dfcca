/*
 * Applies the showcase's profile through a child settings object, and on destruction applies again
 * the profile Lighting2D::GetProfile returns.
 */
#include "game/showcase/showcase_look.h"

#include "engine/core/game_object.h"
#include "lighting/settings/lighting2d.h"
#include "lighting/settings/lighting2d_settings.h"
#include "lighting/settings/lighting2d_settings_profile.h"

void ShowcaseLook::Awake() {
  const Lighting2DSettingsProfile* run = Lighting2D::GetProfile();
  // A run without a profile goes on too; only one named other than the default path stops here.
  if (run && run->name != Lighting2D::defaultProfilePath) return;
  auto profile = Lighting2DSettingsProfile::Load(profilePath);
  if (!profile) return;
  engine::GameObject* go = engine::GameObject::Create("Lighting Settings");
  go->transform()->SetParent(transform(), false);
  go->SetActive(false);  // comes alive with its profile in place
  go->AddComponent<Lighting2DSettings>()->SetProfile(profile);
  go->SetActive(true);
}

void ShowcaseLook::OnDestroy() { Lighting2D::UpdateByProfile(Lighting2D::GetProfile()); }
