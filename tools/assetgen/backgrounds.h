#pragma once
#include <string>

namespace assetgen {

// Full-screen field pictures (1920 x 1080), one chosen per match.
bool WriteBackgrounds(const std::string& root);

}  // namespace assetgen
