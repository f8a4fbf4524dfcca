#pragma once
#include <string>

namespace assetgen {

// Short effects: menu click, point chime, victory and game-over jingles.
bool WriteSounds(const std::string& root);

}  // namespace assetgen
