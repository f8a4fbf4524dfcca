/*
 * Dims a scene's lamps for daylight by scaling their stored strengths in place, so a second call
 * on the same lights would dim them again, to 0.01 of the original.
 */
#include "game/services/daylight_lamps.h"

#include "lighting/settings/lighting2d.h"
#include "lighting/settings/lighting2d_settings_profile.h"
#include "lighting/source/lighting_source_2d.h"
#include "lighting/sprite/lighting_sprite_renderer_2d.h"

float LampShare(const Lighting2DSettingsProfile* profile) {
  if (!profile || !profile->dayLightingSettings.drawDayShadows) return 1;
  const engine::Color& c = profile->commonSettings.darknessColor;
  // A grey of 0.5 gives 0.5, which counts as day; (0.1, 0.1, 0.3) gives about 0.11, which does
  // not.
  const float luminance = 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
  return luminance >= kDaylight ? kDaylightLampShare : 1;
}

void DimLampsForDaylight() {
  const float share = LampShare(Lighting2D::GetProfile());
  if (share == 1) return;
  for (LightingSource2D* light : LightingSource2D::GetList()) light->lightAlpha *= share;
  for (LightingSpriteRenderer2D* lit : LightingSpriteRenderer2D::GetList()) lit->alpha *= share;
}
