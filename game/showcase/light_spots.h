#pragma once
#include <vector>

#include "engine/core/vector.h"

namespace engine::tiled {
struct TiledMap;
}

// A place where a map's tiles ask for light, by the tile's class in its tile set: "torch" (a
// wall sconce, lit at its flame), "brazier", "candles", "rune" (a glowing circle is laid into
// the light map there), "window" (the sun shines in).
struct LightSpot {
  enum class Kind { Torch, Brazier, Candles, Rune, Window };
  Kind kind = Kind::Torch;
  engine::Vector2 position;  // world
  engine::Vector2 inward;    // windows: the unit direction into the map
};

// Every spot of the map's tile layers, layer by layer in reading order, up to kMaxLightSpots:
// each light keeps a buffer of its own and is drawn every frame it is seen, so the spots past
// the cap are left out, with one warning naming the map and how many were.
inline constexpr int kMaxLightSpots = 256;
std::vector<LightSpot> FindLightSpots(const engine::tiled::TiledMap& map);
