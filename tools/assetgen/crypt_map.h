#pragma once
#include <string>

namespace assetgen {

// A second showcase map, "<root>/Maps/crypt.tmj", in the Tiled editor's JSON format, on the
// dungeon's tile set: two vaulted rooms whose lights are all objects of its "Lights" layer
// (lights by class "light" with their settings as custom properties, a glowing pool as a
// "litSprite" tile object), and the lighting profile it names as a map property.
bool WriteCryptMap(const std::string& root);

}  // namespace assetgen
