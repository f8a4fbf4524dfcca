/*
 * Estimates the time and memory that building a parsed Tiled map would take, and turns an estimate
 * over budget into one error line. Estimate first reduces the tile sets to a table of costs per
 * tile, then walks each tile layer's cells once, looking up the table and adding to the counts.
 * The counts are multiplied by the fixed costs per item to give seconds and bytes. Check calls
 * Estimate, compares both sums with the limits and names the item that weighs most. Nothing is
 * kept between calls, and the map is only read.
 */
#include "engine/tilemap/tiled/tiled_build_budget.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace engine::tiled {

namespace {

// What one tile of a tile set costs where it is placed.
struct TileCost {
  bool fullRectangle = false;  // one rectangle covering the whole tile: merges with its neighbours
  int64_t points = 0;          // corners of its closed collision shapes
  bool asksForLight = false;
};

// The comparison is exact: a rectangle shifted by half a pixel or turned counts by its corners
// instead and is not taken to merge with its neighbours.
bool CoversTile(const TiledTileSet& set, const TiledShape& s) {
  return s.kind == TiledShape::Kind::Rectangle && s.rotation == 0 && s.position.x == 0 && s.position.y == 0 &&
         s.width == static_cast<float>(set.tileWidth) && s.height == static_cast<float>(set.tileHeight);
}

bool AsksForLight(const std::string& type) {
  return type == "torch" || type == "brazier" || type == "candles" || type == "rune" || type == "window";
}

// Per tile set, per local id: only the tiles with extra data cost more than a picture.
std::vector<std::vector<TileCost>> TileCosts(const TiledMap& map) {
  std::vector<std::vector<TileCost>> costs(map.tileSets.size());
  for (std::size_t i = 0; i < map.tileSets.size(); ++i) {
    const TiledTileSet& set = map.tileSets[i];
    // A negative tile count gives an empty list, and the id check below then skips that set's
    // tiles.
    costs[i].resize(static_cast<std::size_t>(std::max(set.tileCount, 0)));
    for (const TiledTile& tile : set.tiles) {
      if (tile.id < 0 || tile.id >= set.tileCount) continue;
      TileCost& c = costs[i][static_cast<std::size_t>(tile.id)];
      c.asksForLight = AsksForLight(tile.type);
      for (const TiledShape& s : tile.collision)
        if (s.closed()) c.points += static_cast<int64_t>(s.points.size());
      // A second shape on the tile, even one inside the rectangle, turns this off.
      c.fullRectangle = tile.collision.size() == 1 && CoversTile(set, tile.collision[0]);
    }
  }
  return costs;
}

std::string Count(int64_t n) { return std::to_string(n); }

// Megabytes are counted as 1024 × 1024 bytes, so the default budget reads "2.0 s, 1024 MB".
std::string Amount(double seconds, double bytes) {
  char text[64];
  std::snprintf(text, sizeof text, "%.1f s, %.0f MB", seconds, bytes / (1024.0 * 1024));
  return text;
}

}  // namespace

TiledBuildCost TiledBuildBudget::Estimate(const TiledMap& map) const {
  TiledBuildCost cost;
  const auto costs = TileCosts(map);
  // Looks up a cell's cost by position: the set's index in map.tileSets picks the list, and gid −
  // firstGid picks the entry. With firstGid 101, gid 105 reads entry 4. Null means an empty cell,
  // a gid without a set, or one past the set's tile count.
  auto costOf = [&](uint32_t raw) -> const TileCost* {
    const uint32_t gid = raw & kTiledGidMask;
    const TiledTileSet* set = gid ? map.TileSetFor(gid) : nullptr;
    if (!set) return nullptr;
    const auto& list = costs[static_cast<std::size_t>(set - map.tileSets.data())];
    const uint32_t local = gid - set->firstGid;
    return local < list.size() ? &list[local] : nullptr;
  };
  for (const TiledLayer& layer : map.layers) {
    if (layer.kind == TiledLayer::Kind::Objects) {
      for (const TiledShape& s : layer.objects) cost.objectPoints += static_cast<int64_t>(s.points.size());
      continue;
    }
    // The lighting arrays are square, so the longer side counts twice: a 512 × 300 layer adds 512
    // × 512 = 262144 cells.
    const int64_t side = std::max(layer.width, layer.height);
    cost.litCells += side * side;
    // A full tile's side is an outline edge unless the cell beside it is a full tile too.
    auto full = [&](int x, int y) {
      // Outside the layer nothing is full, so full tiles along the border keep their outer edges.
      if (x < 0 || y < 0 || x >= layer.width || y >= layer.height) return false;
      const TileCost* c = costOf(layer.RawGid(x, y));
      return c && c->fullRectangle;
    };
    for (int y = 0; y < layer.height; ++y)
      for (int x = 0; x < layer.width; ++x) {
        const uint32_t raw = layer.RawGid(x, y);
        if ((raw & kTiledGidMask) == 0) continue;
        // Counted before the cost lookup, so a cell whose gid finds no entry still costs as a
        // tile.
        ++cost.tiles;
        const TileCost* c = costOf(raw);
        if (!c) continue;
        cost.lights += c->asksForLight ? 1 : 0;
        if (c->fullRectangle) {
          // A lone full tile adds 4 edges and two side by side add 6. Straight runs are not joined
          // here, which keeps the count an upper bound.
          cost.outlineEdges += !full(x - 1, y) + !full(x + 1, y) + !full(x, y - 1) + !full(x, y + 1);
        } else if (c->points > 0) {
          // Shapes that do not fill the tile are taken to share no edges. A single six-cornered
          // shape adds 6 edges and, beyond the first four corners, 2 shape points.
          cost.outlineEdges += c->points;
          cost.shapePoints += std::max<int64_t>(0, c->points - 4);
        }
      }
  }
  // 1000 torches cost no more than maxLights lights, 256 by default.
  cost.lights = std::min(cost.lights, maxLights);
  for (const TiledTileSet& set : map.tileSets)
    cost.picturePixels += static_cast<int64_t>(std::max(set.imageWidth, 0)) * std::max(set.imageHeight, 0);
  // The three arrays run in parallel: a new item needs its entry at the same index in each, and
  // the loop's count of 7 raised.
  const double n[] = {double(cost.tiles),  double(cost.outlineEdges), double(cost.shapePoints), double(cost.objectPoints),
                      double(cost.litCells), double(cost.lights),     double(cost.picturePixels)};
  const double s[] = {kSecondsPerTile,    kSecondsPerOutlineEdge, kSecondsPerShapePoint, kSecondsPerObjectPoint,
                      kSecondsPerLitCell, kSecondsPerLight,       kSecondsPerPicturePixel};
  const double b[] = {kBytesPerTile,    kBytesPerOutlineEdge, kBytesPerShapePoint,    kBytesPerObjectPoint,
                      kBytesPerLitCell, kBytesPerLight,       kBytesPerPicturePixel};
  for (int i = 0; i < 7; ++i) {
    cost.seconds += n[i] * s[i];
    cost.bytes += n[i] * b[i];
  }
  return cost;
}

std::string TiledBuildBudget::Check(const TiledMap& map) const {
  const TiledBuildCost cost = Estimate(map);
  // A map exactly at both limits still fits.
  if (cost.seconds <= maxSeconds && cost.bytes <= maxBytes) return {};
  // The item that costs the most names what is too large.
  struct Item {
    const char* what;
    int64_t count;
    double share;
  };
  // A share adds the item's part of the time budget to its part of the memory budget, so the two
  // units can be compared. With the default limits, 100000 shape points take 5.6 s of 2 s (2.8)
  // and 900 MB of 1 GiB (about 0.84), a share of about 3.64. Both limits are divisors and must not
  // be zero.
  const Item items[] = {
      {"tiles with pictures", cost.tiles, cost.tiles * (kSecondsPerTile / maxSeconds + kBytesPerTile / maxBytes)},
      {"edges of collision outline", cost.outlineEdges,
       cost.outlineEdges * (kSecondsPerOutlineEdge / maxSeconds + kBytesPerOutlineEdge / maxBytes)},
      {"corners of tile collision shapes", cost.shapePoints,
       cost.shapePoints * (kSecondsPerShapePoint / maxSeconds + kBytesPerShapePoint / maxBytes)},
      {"points of object shapes", cost.objectPoints,
       cost.objectPoints * (kSecondsPerObjectPoint / maxSeconds + kBytesPerObjectPoint / maxBytes)},
      {"lit cells", cost.litCells, cost.litCells * (kSecondsPerLitCell / maxSeconds + kBytesPerLitCell / maxBytes)},
      {"lights", cost.lights, cost.lights * (kSecondsPerLight / maxSeconds + kBytesPerLight / maxBytes)},
      {"pixels of tile-set pictures", cost.picturePixels,
       cost.picturePixels * (kSecondsPerPicturePixel / maxSeconds + kBytesPerPicturePixel / maxBytes)},
  };
  const Item& worst = *std::max_element(std::begin(items), std::end(items),
                                        [](const Item& a, const Item& b) { return a.share < b.share; });
  return "Tiled map " + map.path.string() + ": too large to build: " + Count(worst.count) + " " + worst.what +
         " (all told about " + Amount(cost.seconds, cost.bytes) + ", more than the budget of " +
         Amount(maxSeconds, maxBytes) + ")";
}

}  // namespace engine::tiled
