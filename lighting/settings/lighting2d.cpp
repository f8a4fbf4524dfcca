/*
 * Holds the storage of the settings groups and fills it from a profile or from the defaults. Both
 * writers assign into the same static objects, so a profile setting added outside the groups needs
 * a line in each of them, while a field added inside a group travels with its group.
 */
#include "lighting/settings/lighting2d.h"

#include "lighting/settings/lighting2d_settings_profile.h"

Lighting2D::SortingLayer Lighting2D::sortingLayer;
Lighting2D::CommonSettings Lighting2D::commonSettings;
Lighting2D::DayLightingSettings Lighting2D::dayLightingSettings;
Lighting2D::AtlasSettings Lighting2D::atlasSettings;
Lighting2D::LightingSourceSettings Lighting2D::lightingSourceSettings;

Lighting2DSettingsProfile* Lighting2D::GetProfile() {
  if (!profile) profile = Lighting2DSettingsProfile::Load(defaultProfilePath);
  return profile.get();
}

void Lighting2D::UpdateByProfile(const Lighting2DSettingsProfile* p) {
  if (!p) return;
  // Assigning a group copies its fields into the holder's own object, which is never replaced;
  // the preload-folder list is then shared with the profile.
  renderingPipeline = p->renderingPipeline;
  renderingMode = p->renderingMode;
  sortingLayer = p->sortingLayer;
  commonSettings = p->commonSettings;
  dayLightingSettings = p->dayLightingSettings;
  atlasSettings = p->atlasSettings;
  lightingSourceSettings = p->lightingSourceSettings;
  triangulation = p->triangulation;
}

void Lighting2D::ResetToDefaults() {
  renderingPipeline = RenderingPipeline::Standard;
  renderingMode = RenderingMode::OnRender;
  sortingLayer = {};
  commonSettings = {};
  dayLightingSettings = {};
  // The new value brings its own one-entry folder list, so the holder stops sharing the profile's
  // list and leaves that one unchanged.
  atlasSettings = {};
  lightingSourceSettings = {};
  triangulation = Triangulation::Advanced;
  plainLightBuffers = false;
  profile.reset();
}
