#pragma once
#include "inspector/scene_items.h"

class Lighting2DSettingsProfile;

// The editors of the selected component: every public field by its code name, applied as it is
// edited (lights and casters redraw the buffers they change), plus the object's place.
void DrawComponentFields(const SceneItem& item);

// The lighting profile's fields; a change reaches the lighting settings at once and every
// light redraws. True when something changed this frame.
bool DrawProfileFields(Lighting2DSettingsProfile& profile);
