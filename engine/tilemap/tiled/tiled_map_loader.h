#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/tilemap/tiled/tiled_map.h"

namespace engine::tiled {

// Bounds on what a map may ask for; beyond them it is refused before the memory is taken.
struct TiledLimits {
  size_t maxCells = 1u << 22;          // width × height of the map and of each tile layer
  size_t maxTotalCells = 1u << 24;     // cells of all tile layers together (4 bytes each read)
  int maxTileSets = 64;
  int maxLayers = 256;                 // tile and object layers together, groups included
  int maxObjects = 1u << 16;           // every object and collision shape of the map
  int maxProperties = 1u << 16;        // custom properties of the map and its objects
  int maxPolygonPoints = 4096;         // points of one polygon or polyline
  size_t maxDecompressedBytes = 64u << 20;  // of one layer's data (inflating stops there)
  size_t maxFileBytes = 32u << 20;     // of the map or a tile-set file
  int maxTileCount = 1 << 20;          // tiles of one tile set
};

struct TiledLoadResult {
  std::optional<TiledMap> map;  // set when the map loaded whole
  std::string error;            // else the one line that says why, naming the file
  bool ok() const { return map.has_value(); }
};

// Reads a map saved by Tiled: TMX (XML) or JSON (.tmj / .json), the format chosen by the first
// character of the file. Tile sets embedded or external (.tsx / .tsj), layer data in CSV, base64,
// and base64 compressed with zlib, gzip or zstd. Orthogonal and isometric maps only: staggered,
// hexagonal and infinite maps are refused.
//
// Every file the map names (tile sets, images) resolves relative to the file naming it, as the
// editor does, and must lie inside `root` (symlinks followed): a reference leaving it (by "..",
// an absolute path or a link) is refused. The result is all or nothing; a refusal is logged as
// one error line "Tiled map <file>: <reason>", also kept in `error`.
class TiledMapLoader {
 public:
  static TiledLoadResult Load(const std::filesystem::path& file, const std::filesystem::path& root,
                              const TiledLimits& limits = {});
  // Load without the log line (for callers that report the error their own way).
  static TiledLoadResult LoadQuiet(const std::filesystem::path& file,
                                   const std::filesystem::path& root, const TiledLimits& limits = {});
};

}  // namespace engine::tiled
