/*
 * Finds the tiles that ask for light and turns them into a list of spots. FindLightSpots visits
 * the visible tile layers, lets KindOf judge each tile's type, and starts each spot at its cell's
 * centre. A torch is then moved to its flame by FlameOffset, and a window gets its direction from
 * Inward. Nothing is kept between calls.
 */
#include "game/showcase/light_spots.h"

#include <cmath>
#include <optional>
#include <string_view>

#include "engine/core/debug.h"
#include "engine/tilemap/tiled/tiled_map.h"
#include "engine/tilemap/tiled/tiled_tilemap_builder.h"
#include "game/showcase/map_geometry.h"

namespace {

using engine::tiled::TiledCell;
using engine::tiled::TiledLayer;
using engine::tiled::TiledMap;

// The match is exact and case-sensitive, so "Torch" gives nothing, and the caller passes over such
// a tile.
std::optional<LightSpot::Kind> KindOf(std::string_view type) {
  if (type == "torch") return LightSpot::Kind::Torch;
  if (type == "brazier") return LightSpot::Kind::Brazier;
  if (type == "candles") return LightSpot::Kind::Candles;
  if (type == "rune") return LightSpot::Kind::Rune;
  if (type == "window") return LightSpot::Kind::Window;
  return std::nullopt;
}

// A sconce's flame sits near the tile's bottom side as drawn; the cell's flips move it with the
// picture (diagonal first, then horizontal and vertical, as the editor applies them).
engine::Vector2 FlameOffset(const TiledCell& cell) {
  constexpr float kFromCentre = 0.42f;  // of a cell
  float x = 0, y = kFromCentre;         // editor axes, y down
  // The swap has to come first. With the diagonal and horizontal flips both set, (0, 0.42) becomes
  // (0.42, 0) and then (-0.42, 0), a flame on the left; mirroring before the swap would put it on
  // the right.
  if (cell.flipDiagonal) std::swap(x, y);
  if (cell.flipHorizontal) x = -x;
  if (cell.flipVertical) y = -y;
  // Back to y up: an unflipped torch gives (0, -0.42), below the centre.
  return {x, -y};
}

// Into the map from a window: along the axis on which the window lies farthest off the centre.
engine::Vector2 Inward(engine::Vector2 at, engine::Vector2 centre) {
  const float dx = centre.x - at.x, dy = centre.y - at.y;
  // A window at (2, 4) with the centre at (10, 5) has dx 8 and dy 1, so it faces (1, 0). Equal
  // distances go to the vertical axis, and a window right at the centre gets (0, -1), so the
  // result always has length one.
  if (std::abs(dx) > std::abs(dy)) return {dx > 0 ? 1.0f : -1.0f, 0};
  return {0, dy > 0 ? 1.0f : -1.0f};
}

}  // namespace

std::vector<LightSpot> FindLightSpots(const TiledMap& map) {
  std::vector<LightSpot> spots;
  long long leftOut = 0;
  const engine::Vector2 centre = MapBounds(map).center();
  for (const TiledLayer& layer : map.layers) {
    if (layer.kind != TiledLayer::Kind::Tiles || !layer.visible) continue;
    for (int y = 0; y < layer.height; ++y)
      for (int x = 0; x < layer.width; ++x) {
        const TiledCell cell = layer.Cell(x, y);
        const auto* set = cell.empty() ? nullptr : map.TileSetFor(cell.gid);
        const auto* tile = set ? set->FindTile(static_cast<int>(cell.gid - set->firstGid)) : nullptr;
        const auto kind = tile ? KindOf(tile->type) : std::nullopt;
        if (!kind) continue;
        // Tested after the kind is known, so only tiles that ask for light are counted. The loop
        // runs on past the cap to get the full number for the warning.
        if (spots.size() >= static_cast<std::size_t>(kMaxLightSpots)) {
          ++leftOut;
          continue;
        }
        LightSpot spot{*kind, CellCentre(map, x, y), {}};
        if (*kind == LightSpot::Kind::Torch) {
          const engine::Vector2 o = FlameOffset(cell);
          // FlameOffset answers in fractions of a cell; the cell size turns them into the units of
          // the position.
          const engine::Vector3 cellSize = engine::tiled::TiledTilemapBuilder::Layout(map).cellSize;
          spot.position = {spot.position.x + o.x * cellSize.x, spot.position.y + o.y * cellSize.y};
        }
        if (*kind == LightSpot::Kind::Window) spot.inward = Inward(spot.position, centre);
        spots.push_back(spot);
      }
  }
  if (leftOut > 0)
    engine::Debug::LogWarning("Tiled map " + map.path.string() + ": " + std::to_string(leftOut) +
                              " tiles asking for light are left out; a map lights at most " +
                              std::to_string(kMaxLightSpots));
  return spots;
}
