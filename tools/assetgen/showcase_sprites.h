#pragma once
#include <string>

namespace assetgen {

// Pictures of the showcase beside its map: the loose crate pushed about, the wandering light's
// wisp and the glowing rune circle laid into the light map.
bool WriteShowcaseSprites(const std::string& root);

}  // namespace assetgen
