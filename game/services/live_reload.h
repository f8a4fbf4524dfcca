#pragma once
#include <filesystem>
#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/file_watch.h"
#include "engine/core/object.h"

class Lighting2DSettingsProfile;

// Re-reads files that change on disk while the game runs (--watch), so that the look can be
// tuned live: the active lighting profile, and the files scenes ask it to watch (the showcase
// map). About once a second of unscaled engine time each watched file gets one stat; it is
// read only when that shows a change. A file that cannot be used is a warning, and the last
// good state stays.
class LiveReload : public engine::Behaviour {
 public:
  static constexpr float kCheckInterval = 1.0f;  // seconds

  static inline engine::Ref<LiveReload> instance;

  // The watcher of the run, on an object kept across scene loads; made on the first call.
  static LiveReload* Install();

  // Watches `file` while `owner` lives; `reload` runs after every change seen.
  void Watch(const std::filesystem::path& file, engine::Ref<engine::Object> owner, std::function<void()> reload);

  void Awake() override;
  void Update() override;

 private:
  struct Entry {
    engine::FileWatch watch;
    engine::Ref<engine::Object> owner;
    std::function<void()> reload;
  };
  void CheckProfile();
  void CheckEntries();

  engine::Ref<Lighting2DSettingsProfile> profile_;  // the profile whose file is watched
  engine::FileWatch profileWatch_;
  std::vector<Entry> entries_;
  float nextCheck_ = 0;
};

// The profile the lighting settings come from: the settings component's, else the default one.
Lighting2DSettingsProfile* ActiveLightingProfile();
// The file a profile was read from (its name is its resource path); empty when none.
std::filesystem::path LightingProfileFile(const Lighting2DSettingsProfile& profile);
// Reads `file` again into `profile`, in place so that everyone holding it sees the new values,
// applies it to the lighting settings and has every light redraw. A file that cannot be read
// or is not a JSON object is a warning and leaves the profile as it was. True when applied.
bool ReloadLightingProfile(Lighting2DSettingsProfile& profile, const std::filesystem::path& file);
