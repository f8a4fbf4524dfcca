#pragma once
#include <string>

namespace assetgen {

// Menu pictures: panel, buttons, logo emblem, pause and game-pad hint icons.
bool WriteUiArt(const std::string& root);

}  // namespace assetgen
