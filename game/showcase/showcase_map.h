#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/tilemap/tiled/tiled_map_loader.h"

class ShowcaseLook;
class ShowcaseView;

// The map the showcase lights, read from a Tiled file: its layers as lit tile maps, the lights
// its tiles and its objects ask for (MapLightObjects), made under a child object, framed by the
// view; the lighting profile its property "lightingProfile" names, through the look. Reading the
// file again (live reload) rebuilds them; a map that cannot be used leaves the last good one.
class ShowcaseMap : public engine::Behaviour {
 public:
  std::filesystem::path file;
  std::filesystem::path root;  // tile sets and pictures must lie below it
  engine::Ref<ShowcaseView> view;
  engine::Ref<ShowcaseLook> look;

  // Reads a map the showcase can light (orthogonal or isometric, with a tile layer and tile-set
  // pictures that can be read); the error is one line naming the file.
  static engine::tiled::TiledLoadResult Read(const std::filesystem::path& file, const std::filesystem::path& root);

  // Builds what the map shows, replacing what an earlier one built; false (with a warning, the
  // earlier one kept) when its objects cannot be made.
  bool Show(const engine::tiled::TiledMap& map);
  // Reads the file again and shows it; false, with a warning, when it cannot be used.
  bool Reload();

  const std::optional<engine::tiled::TiledMap>& map() const { return map_; }

 private:
  std::optional<engine::tiled::TiledMap> map_;
  engine::Ref<engine::GameObject> built_;
};
