/*
 * Runs a load from path to finished map: check the root, read the file, pick the format by
 * content, parse, then cross-check with FinishMap. The map enters the result only after the last
 * step, so an exception on the way leaves it empty and becomes the error line.
 */
#include "engine/tilemap/tiled/tiled_map_loader.h"

#include <new>

#include "engine/core/debug.h"
#include "engine/tilemap/tiled/tiled_reader.h"

namespace engine::tiled {

namespace fs = std::filesystem;

TiledLoadResult TiledMapLoader::LoadQuiet(const fs::path& file, const fs::path& root, const TiledLimits& limits) {
  TiledLoadResult result;
  const std::string prefix = "Tiled map " + file.string() + ": ";
  try {
    TiledReadContext ctx(root, limits);
    // Comes before ReadFile, which does not check the root itself.
    ctx.CheckInside(file, file);
    const std::string text = ctx.ReadFile(file);
    TiledMap map = LooksLikeXml(text) ? ReadTmxMap(ctx, file, text) : ReadJsonMap(ctx, file, text);
    FinishMap(map);
    result.map = std::move(map);
  } catch (const TiledReadError& e) {
    // Another file is named as well when the failure lies there, for example in an external tile
    // set.
    result.error = prefix + (e.file == file ? "" : e.file.string() + ": ") + e.reason;
  } catch (const std::bad_alloc&) {
    result.error = prefix + "does not fit in memory";
  } catch (const std::exception& e) {
    result.error = prefix + "cannot be read (" + e.what() + ")";
  }
  return result;
}

TiledLoadResult TiledMapLoader::Load(const fs::path& file, const fs::path& root, const TiledLimits& limits) {
  TiledLoadResult result = LoadQuiet(file, root, limits);
  if (!result.ok()) Debug::LogError(result.error);
  return result;
}

}  // namespace engine::tiled
