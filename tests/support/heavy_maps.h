#pragma once
// Tiled maps that are small on disk and heavy to build: whole layers of walls, checkerboards,
// floods of light-asking tiles, a tile of thousands of collision shapes, slivers of polygons.
// Written with their picture into a folder, for the fuzz test, the hostile-input runs of the
// binary and bench/tiled_bench.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace heavy_maps {

// The tile set "heavy": 8 × 8 pixel tiles of a 32 × 8 picture. Its gids:
inline constexpr uint32_t kWall = 1;     // collision: the whole tile
inline constexpr uint32_t kCandles = 2;  // class "candles": asks for a light
inline constexpr uint32_t kFloor = 3;    // nothing
inline constexpr uint32_t kCrowded = 4;  // collision: `crowdedRects` small rectangles

struct MapSpec {
  int width = 1, height = 1;
  std::function<uint32_t(int x, int y)> gid;  // the cell's gid (0: empty)
  int crowdedRects = 0;
  std::string objects;  // an object layer's objects, as TMX
  int pictureWidth = 32;  // narrower: the last tiles lie outside the picture
};

MapSpec Filled(int side);
MapSpec Checkerboard(int side);
MapSpec Candles(int side);
// A tile of `rects` collision rectangles on `cells` × 1 cells.
MapSpec Crowded(int rects, int cells);
// A small map (8-pixel tiles, a unit each) with an object polygon so thin that Box2D welds it
// to a line.
MapSpec Sliver();

// Writes NAME.tmx (layer data base64 over zlib) and its picture heavy.png into the folder and
// answers the map's path.
std::filesystem::path Write(const std::filesystem::path& folder, const std::string& name, const MapSpec& spec);

}  // namespace heavy_maps
