#pragma once
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/tilemap/tiled/tiled_map_writer.h"
#include "inspector/scene_items.h"

// Saving what was edited on lights and lit sprites made from objects of a Tiled map (they carry
// a TiledMapObject) back into that map's file, as the custom properties the map's objects are
// read from. Each such item is remembered as it stood when the inspector first showed it;
// saving writes the properties that differ from then, by map, and makes them the new baseline.
// A place moved in the inspector is not written (the map keeps the object where it was).
class MapWriteBack {
 public:
  using Properties = std::vector<std::pair<std::string, engine::tiled::TiledPropertyValue>>;

  // Remembers a light or lit sprite of a map object, once; anything else is ignored.
  void Remember(const SceneItem& item);
  // Whether an item from a map is remembered (there is something a save could write).
  bool any() const { return !entries_.empty(); }
  // Writes the changes of every remembered item into its map; one line per map written or not
  // (the writer's error), none when nothing changed.
  std::vector<std::string> Save();
  void Clear() { entries_.clear(); }

  // The properties of an item by the names the map's objects are read with (a light's layer
  // and flicker included); none for other kinds.
  static Properties PropertiesOf(const SceneItem& item);

 private:
  struct Entry {
    SceneItem item;
    std::filesystem::path file;
    int objectId = 0;
    Properties baseline;
  };
  std::vector<Entry> entries_;
};
