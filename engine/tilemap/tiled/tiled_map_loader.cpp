#include "engine/tilemap/tiled/tiled_map_loader.h"

#include "engine/core/debug.h"

namespace engine::tiled {

TiledLoadResult TiledMapLoader::LoadQuiet(const std::filesystem::path& file, const std::filesystem::path&,
                                          const TiledLimits&) {
  TiledLoadResult result;
  result.error = "Tiled map " + file.string() + ": reading Tiled maps is not available in this build";
  return result;
}

TiledLoadResult TiledMapLoader::Load(const std::filesystem::path& file, const std::filesystem::path& root,
                                     const TiledLimits& limits) {
  TiledLoadResult result = LoadQuiet(file, root, limits);
  if (!result.ok()) Debug::LogError(result.error);
  return result;
}

}  // namespace engine::tiled
