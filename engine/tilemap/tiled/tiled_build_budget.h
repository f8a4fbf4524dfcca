#pragma once
#include <cstdint>
#include <string>

#include "engine/tilemap/tiled/tiled_map.h"

namespace engine::tiled {

// What building a loaded map and showing it lit will take, estimated from the map alone (one
// walk over its cells, nothing of the cost allocated) before anything is built. The caps of
// TiledLimits bound each number alone; the budget bounds what they cost together.
struct TiledBuildCost {
  int64_t tiles = 0;          // cells showing a tile's picture
  int64_t outlineEdges = 0;   // edges of the collision outline after merging (an upper bound)
  int64_t shapePoints = 0;    // corners of the collision shapes beyond one per tile, over all cells
  int64_t objectPoints = 0;   // points of the object layers' shapes
  int64_t litCells = 0;       // cells of the lighting's square cell arrays
  int64_t lights = 0;         // tiles asking for light by their class, up to the lights made
  int64_t picturePixels = 0;  // pixels of the tile-set pictures the tiles come from

  double seconds = 0;  // estimated build and first lit frame
  double bytes = 0;
};

// The budget and the cost of each item, measured on the machine the README names (headless,
// llvmpipe, the showcase's lighting): a filled 512 × 512 layer, 262 144 tiles whose outlines
// merge into one loop, builds and shows its first frame in 1.4 s at 380 MB; a 512 × 512
// checkerboard, 524 288 outline edges, in 2.3 s at 450 MB.
struct TiledBuildBudget {
  double maxSeconds = 2;
  double maxBytes = 1024.0 * 1024 * 1024;
  int64_t maxLights = 256;  // lights made from tile classes at most

  static constexpr double kSecondsPerTile = 4.7e-6, kBytesPerTile = 1100;
  static constexpr double kSecondsPerOutlineEdge = 2.9e-6, kBytesPerOutlineEdge = 420;
  static constexpr double kSecondsPerShapePoint = 56e-6, kBytesPerShapePoint = 9000;
  static constexpr double kSecondsPerObjectPoint = 10e-6, kBytesPerObjectPoint = 2000;
  static constexpr double kSecondsPerLitCell = 0.01e-6, kBytesPerLitCell = 16;
  static constexpr double kSecondsPerLight = 3e-3, kBytesPerLight = 600e3;
  static constexpr double kSecondsPerPicturePixel = 10e-9, kBytesPerPicturePixel = 12;

  TiledBuildCost Estimate(const TiledMap& map) const;
  // Empty when the map fits; else the one line "Tiled map <file>: ..." naming what is too large.
  std::string Check(const TiledMap& map) const;
};

}  // namespace engine::tiled
