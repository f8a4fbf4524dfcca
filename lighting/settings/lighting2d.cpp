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
  renderingPipeline = p->renderingPipeline;
  renderingMode = p->renderingMode;

  sortingLayer.Name = p->sortingLayer.Name;
  sortingLayer.ID = p->sortingLayer.ID;
  sortingLayer.Order = p->sortingLayer.Order;

  CommonSettings& common = commonSettings;
  common.lightingResolution = p->commonSettings.lightingResolution;
  common.hdr = p->commonSettings.hdr;
  common.darknessColor = p->commonSettings.darknessColor;
  common.drawRooms = p->commonSettings.drawRooms;
  common.drawOcclusion = p->commonSettings.drawOcclusion;
  common.drawPenumbra = p->commonSettings.drawPenumbra;
  common.drawSunPenumbra = p->commonSettings.drawSunPenumbra;
  common.drawAdditiveLights = p->commonSettings.drawAdditiveLights;
  common.drawHighQualityShadows = p->commonSettings.drawHighQualityShadows;
  common.darknessBuffer = p->commonSettings.darknessBuffer;

  dayLightingSettings.drawDayShadows = p->dayLightingSettings.drawDayShadows;
  dayLightingSettings.sunDirection = p->dayLightingSettings.sunDirection;
  dayLightingSettings.shadowDarkness = p->dayLightingSettings.shadowDarkness;
  dayLightingSettings.sunPenumbra = p->dayLightingSettings.sunPenumbra;

  atlasSettings.lightingSpriteAtlas = p->atlasSettings.lightingSpriteAtlas;
  atlasSettings.spriteAtlasScale = p->atlasSettings.spriteAtlasScale;
  atlasSettings.spriteAtlasSize = p->atlasSettings.spriteAtlasSize;
  atlasSettings.spriteAtlasPreloadFoldersCount = p->atlasSettings.spriteAtlasPreloadFoldersCount;
  atlasSettings.spriteAtlasPreloadFolders = p->atlasSettings.spriteAtlasPreloadFolders;

  LightingSourceSettings& source = lightingSourceSettings;
  source.fixedLightBufferSize = p->lightingSourceSettings.fixedLightBufferSize;
  source.fixedLightTextureSize = p->lightingSourceSettings.fixedLightTextureSize;
  source.textureFormat = p->lightingSourceSettings.textureFormat;
  source.lightingBufferPreload = p->lightingSourceSettings.lightingBufferPreload;
  source.lightingBufferPreloadCount = p->lightingSourceSettings.lightingBufferPreloadCount;

  triangulation = p->triangulation;
}

void Lighting2D::ResetToDefaults() {
  renderingPipeline = RenderingPipeline::Standard;
  renderingMode = RenderingMode::OnRender;
  sortingLayer = {};
  commonSettings = {};
  dayLightingSettings = {};
  atlasSettings = {};
  lightingSourceSettings = {};
  triangulation = Triangulation::Advanced;
  profile.reset();
}
