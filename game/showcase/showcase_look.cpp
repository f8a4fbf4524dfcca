/*
 * Gives the scene its own lighting profile through a child settings object made in Awake, lets a
 * map swap it through UseProfile, and puts the run's profile back in OnDestroy.
 */
#include "game/showcase/showcase_look.h"

#include "engine/core/game_object.h"
#include "lighting/settings/lighting2d.h"
#include "lighting/settings/lighting2d_settings.h"
#include "lighting/settings/lighting2d_settings_profile.h"

void ShowcaseLook::Awake() {
  const Lighting2DSettingsProfile* run = Lighting2D::GetProfile();
  // Returning before `settings_` is set is what makes UseProfile do nothing later.
  if (run && run->name != Lighting2D::defaultProfilePath) return;
  own_ = Lighting2DSettingsProfile::Load(profilePath);
  if (!own_) return;
  engine::GameObject* go = engine::GameObject::Create("Lighting Settings");
  go->transform()->SetParent(transform(), false);
  go->SetActive(false);  // comes alive with its profile in place
  auto* settings = go->AddComponent<Lighting2DSettings>();
  settings->SetProfile(own_);
  settings_ = settings;
  go->SetActive(true);
}

void ShowcaseLook::UseProfile(std::shared_ptr<Lighting2DSettingsProfile> profile) {
  if (!settings_) return;
  // `own_` cannot be null here: Awake sets `settings_` only after it has loaded.
  if (!profile) profile = own_;
  settings_->SetProfile(profile);
  settings_->profile = profile;
  Lighting2D::UpdateByProfile(profile.get());
}

void ShowcaseLook::OnDestroy() { Lighting2D::UpdateByProfile(Lighting2D::GetProfile()); }
