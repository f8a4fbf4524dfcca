#pragma once
#include <string>

namespace assetgen {

// Match pictures: paddles, ball, score markers and the field walls.
bool WriteMatchSprites(const std::string& root);

}  // namespace assetgen
