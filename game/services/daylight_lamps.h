#pragma once

class Lighting2DSettingsProfile;

// Lamps count for little in daylight. Under a lighting profile that draws day shadows over a
// light map as bright as day (its darkness colour at least kDaylight in luminance), a scene's
// own lights would fill the sun's shadows with their glow (warm rims around every shadow, a
// lit sprite turned to a pale smear); there they are laid at kDaylightLampShare of their
// strength. At night (a dark darkness colour, even with a sun through a window) they keep it.
constexpr float kDaylight = 0.35f;
constexpr float kDaylightLampShare = 0.1f;

// The share of its strength a lamp keeps under this profile: kDaylightLampShare by day, else 1.
float LampShare(const Lighting2DSettingsProfile* profile);

// Lays every light source and lit sprite registered now at the share of the profile in use
// (Lighting2D::GetProfile()). Called by a scene's builder once its lights are made, before their
// first frame, so that a flicker takes the dimmed strength as its base.
void DimLampsForDaylight();
