/*
 * Describes maps by size and a function from cell to gid, and turns such a description into a
 * Tiled map on disk. No grid exists until Write calls that function once per cell, row by row, and
 * encodes the result. All maps share one tile set, so the gid constants hold in each of them.
 */
#include "support/heavy_maps.h"

#include <fstream>
#include <vector>

#include "engine/render/texture.h"
#include "engine/tilemap/tiled/tiled_fixture.h"

namespace heavy_maps {

namespace fs = std::filesystem;

MapSpec Filled(int side) { return {side, side, [](int, int) { return kWall; }, 0, ""}; }

MapSpec Checkerboard(int side) {
  return {side, side, [](int x, int y) { return (x + y) % 2 ? kWall : 0u; }, 0, ""};
}

MapSpec Candles(int side) { return {side, side, [](int, int) { return kCandles; }, 0, ""}; }

MapSpec Crowded(int rects, int cells) { return {cells, 1, [](int, int) { return kCrowded; }, rects, ""}; }

MapSpec Sliver() {
  // At 8 pixels a unit the polygon is 0.00125 units wide and 80 long, reaching far past the 4-unit
  // map.
  return {4, 4, [](int x, int y) { return x == 0 || y == 0 ? kWall : kFloor; }, 0,
          "<object id=\"1\" name=\"Sliver\" x=\"8\" y=\"8\"><polygon points=\"0,0 0.01,0 0,640\"/></object>"};
}

namespace {

// Lays the rectangles on the smallest square grid that holds them, each half a step wide to leave
// a gap. Five rectangles give side 3 and step 2.667, so number 4 sits in column 1, row 1, at
// (2.667, 2.667).
std::string CrowdedShapes(int rects) {
  std::string out;
  int side = 1;
  while (side * side < rects) ++side;
  const double step = 8.0 / side;
  for (int i = 0; i < rects; ++i)
    out += "<object id=\"" + std::to_string(i + 1) + "\" x=\"" + std::to_string((i % side) * step) + "\" y=\"" +
           std::to_string((i / side) * step) + "\" width=\"" + std::to_string(step * 0.5) + "\" height=\"" +
           std::to_string(step * 0.5) + "\"/>";
  return out;
}

}  // namespace

fs::path Write(const fs::path& folder, const std::string& name, const MapSpec& spec) {
  fs::create_directories(folder);
  engine::Texture2D picture(spec.pictureWidth, 8);
  // The picture's name is fixed, so maps with different picture widths need folders of their own.
  picture.SavePNG((folder / "heavy.png").string());
  std::vector<uint32_t> gids(static_cast<size_t>(spec.width) * spec.height);
  for (int y = 0; y < spec.height; ++y)
    for (int x = 0; x < spec.width; ++x) gids[static_cast<size_t>(y) * spec.width + x] = spec.gid(x, y);
  const std::string w = std::to_string(spec.width), h = std::to_string(spec.height);
  std::string tiles =
      "<tile id=\"0\"><objectgroup><object id=\"1\" x=\"0\" y=\"0\" width=\"8\" height=\"8\"/></objectgroup></tile>"
      "<tile id=\"1\" type=\"candles\"/>";
  if (spec.crowdedRects > 0) tiles += "<tile id=\"3\"><objectgroup>" + CrowdedShapes(spec.crowdedRects) + "</objectgroup></tile>";
  const fs::path file = folder / (name + ".tmx");
  // The unnamed stream closes at the end of this statement, before the path is returned to a
  // caller who may open the file.
  std::ofstream(file, std::ios::binary)
      << "<?xml version=\"1.0\"?>\n<map version=\"1.10\" orientation=\"orthogonal\" width=\"" << w << "\" height=\""
      << h << "\" tilewidth=\"8\" tileheight=\"8\" infinite=\"0\">\n"
      << "<tileset firstgid=\"1\" name=\"heavy\" tilewidth=\"8\" tileheight=\"8\" tilecount=\"4\" columns=\"4\">"
      << "<image source=\"heavy.png\" width=\"" << spec.pictureWidth << "\" height=\"8\"/>" << tiles << "</tileset>\n"
      << "<layer id=\"1\" name=\"Walls\" width=\"" << w << "\" height=\"" << h << "\">"
      << tiled_test::TmxData(gids, "base64", "zlib") << "</layer>\n"
      << (spec.objects.empty() ? "" : "<objectgroup id=\"2\" name=\"Objects\">" + spec.objects + "</objectgroup>\n")
      << "</map>\n";
  return file;
}

}  // namespace heavy_maps
