/*
 * Polls watched files from Update, once per interval, and applies what changed. The lighting
 * profile has a watch of its own that follows whichever profile is active; other files are
 * entries, each tied to an owner and a callback. The profile is checked before the entries, and
 * reloads run inside Update itself.
 */
#include "game/services/live_reload.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "engine/core/time.h"
#include "lighting/settings/lighting2d.h"
#include "lighting/settings/lighting2d_settings.h"
#include "lighting/settings/lighting2d_settings_profile.h"
#include "lighting/source/lighting_source_2d.h"

LiveReload* LiveReload::Install() {
  if (instance) return instance.get();
  engine::GameObject* go = engine::GameObject::Create("LiveReload");
  engine::Object::DontDestroyOnLoad(go);
  return go->AddComponent<LiveReload>();
}

void LiveReload::Awake() { instance = this; }

void LiveReload::Watch(const std::filesystem::path& file, engine::Ref<engine::Object> owner,
                       std::function<void()> reload) {
  entries_.push_back({engine::FileWatch(file), std::move(owner), std::move(reload)});
}

void LiveReload::Update() {
  const float now = engine::Time::unscaledTime;
  if (now < nextCheck_) return;
  // Counted from now, not from the missed moment: after a long stall there is one check, not a
  // burst to catch up.
  nextCheck_ = now + kCheckInterval;
  CheckProfile();
  CheckEntries();
}

void LiveReload::CheckProfile() {
  Lighting2DSettingsProfile* active = ActiveLightingProfile();
  if (!active) return;
  std::filesystem::path file = LightingProfileFile(*active);
  // Another profile (or another file for it) took over: watch that one from now on. A file
  // that is missing for now keeps its watch, so that it is read again when it comes back.
  const bool gone = file.empty() && profile_.get() == active;
  // If the profile is the same and its file is merely missing, this is skipped and the old watch
  // stays. A switch only sets the new watch; nothing is reloaded on that pass.
  if (!gone && (profile_.get() != active || profileWatch_.file() != file)) {
    profile_ = active;
    profileWatch_ = engine::FileWatch(file);
    return;
  }
  // Takes the path from the watch, as file may be empty here.
  if (profileWatch_.Changed()) ReloadLightingProfile(*active, profileWatch_.file());
}

void LiveReload::CheckEntries() {
  // Goes first, so that files of dead owners are no longer checked. The loop tests the owner again
  // because an earlier reload may have destroyed it.
  std::erase_if(entries_, [](const Entry& e) { return !e.owner; });
  // A reload may add entries: walk by index over the ones there now.
  for (std::size_t i = 0, n = entries_.size(); i < n; ++i)
    if (entries_[i].watch.Changed() && entries_[i].owner) entries_[i].reload();
}

Lighting2DSettingsProfile* ActiveLightingProfile() {
  // A settings component without a profile falls through to the default, which may itself be null.
  if (Lighting2DSettings* settings = Lighting2DSettings::instance.get())
    if (settings->profile) return settings->profile.get();
  return Lighting2D::profile.get();
}

std::filesystem::path LightingProfileFile(const Lighting2DSettingsProfile& profile) {
  if (profile.name.empty() || !engine::Resources::IsSafePath(profile.name)) return {};
  return engine::Resources::Find(profile.name, {".json"}).value_or(std::filesystem::path());
}

bool ReloadLightingProfile(Lighting2DSettingsProfile& profile, const std::filesystem::path& file) {
  const std::string name = profile.name;
  std::string why;
  auto text = engine::ReadAllText(file, engine::kMaxReadBytes, &why);
  // Parsed into a separate object, so a bad file never touches the profile in use.
  auto fresh = text ? Lighting2DSettingsProfile::TryParse(*text, name) : nullptr;
  if (!fresh) {
    engine::Debug::LogWarning("Shadeball: lighting profile '" + file.string() + "' " +
                              (text ? "is not a JSON object" : why) + ", the last good one stays");
    return false;
  }
  profile = *fresh;
  Lighting2D::UpdateByProfile(&profile);
  for (LightingSource2D* light : LightingSource2D::GetList()) light->movement.ForceUpdate();
  engine::Debug::Log("Shadeball: lighting profile '" + file.string() + "' reloaded");
  return true;
}
