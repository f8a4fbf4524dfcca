#pragma once
#include <vector>

#include "engine/core/rect.h"
#include "game/showcase/light_spots.h"

namespace engine {
class GameObject;
}

// The showcase's lights, made under `parent`: warm flickering torches, braziers (with an
// additive glow) and candles where the map asks for them, the sun shining in through each run
// of windows, a rune circle glowing in the light map, and a pale wandering light carrying a lit
// wisp that sweeps the shadows across the map. A map that asks for none, by its tiles or by its
// objects (`mapHasLights`), gets a ring of torches of its own around its middle.
void BuildShowcaseLights(engine::GameObject* parent, const std::vector<LightSpot>& spots, const engine::Rect& bounds,
                         bool mapHasLights = false);
