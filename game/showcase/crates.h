#pragma once
#include <vector>

#include "engine/core/vector.h"

namespace engine {
class GameObject;
}
namespace engine::tiled {
struct TiledMap;
}

// Free floor for the crates: the centres of the cells that show a tile on some visible layer
// and where no tile has a collision shape, nearest first to each of a few places spread over
// the map (one cell per place, none twice).
std::vector<engine::Vector2> CrateSpots(const engine::tiled::TiledMap& map, int count);

// Wooden crates to push about: dynamic boxes seen from above (no gravity, slowed by drag) that
// cast shadows into the lights, made under `parent` at each spot.
void BuildCrates(engine::GameObject* parent, const std::vector<engine::Vector2>& spots);
