#pragma once
#include <string>

namespace assetgen {

// The showcase dungeon as a map of the Tiled editor, below "<root>/Maps": the tile-set picture
// "dungeon_tiles.png", the tile set "dungeon.tsx" (with the collision shapes of its walls and
// props) and the orthogonal map "dungeon.tmx" (floor, wall and decoration layers, CSV data).
bool WriteDungeonMap(const std::string& root);

}  // namespace assetgen
