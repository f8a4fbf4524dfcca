#pragma once
#include <filesystem>

#include "engine/core/component.h"

namespace engine::tiled {

// Marks a scene object made from an object of a Tiled map: the map's file and the object's id
// there, so that what is changed on it can be written back into the map (TiledMapWriter).
class TiledMapObject : public Component {
 public:
  std::filesystem::path mapFile;
  int objectId = 0;
};

}  // namespace engine::tiled
