#pragma once
#include <cstddef>
#include <utility>

#include "engine/core/vector.h"
#include "lighting/geometry/double_pair2d.h"
#include "lighting/geometry/polygon2d.h"
#include "lighting/geometry/vector2d.h"

namespace engine {
class Camera;
}
class LightingTilemapCollider2D;

// Sun shadows of rectangle tile maps: every tile is a solid block whose square casts, in the
// map's cell units, the fill of its four sides dragged along the sun direction by the map's
// height, then the soft edge of that shadow's outline. Maps without a rectangle cell array
// (isometric, external-editor and empty maps) cast none.
class DayLightingTilemap {
 public:
  // The shadow of one cell square (from (0, 0) to cell) at one height and sun direction.
  struct TileShadow {
    float direction = 0;  // radians
    bool made = false;
    Vector2D corners[4], pushed[4];  // the square and its corners pushed along the sun
    Vector2D push;                   // how far a corner is pushed
    Polygon2DPtr outline;            // the convex hull of both
    DoublePair2DList pairs;          // its corners, for the soft edge
  };

  // A tile of the walk over a map's cells in view: its square's corners in the camera's frame
  // (`at` the cell's origin corner, `far` the opposite one, each the grid line's own position,
  // so neighbours share their corners exactly) and the sides (bit i: from corner i to corner
  // i + 1) that a neighbour of the same walk fills too.
  struct Cell {
    Vector2D at, far;
    unsigned shared = 0;
  };

  static void Shadow(engine::Camera* camera, Vector2D offset, float z);
  // One tile's fill into the open batch. A fill lays opaque black, so where the shadow-blur
  // texture is opaque a side that a neighbour fills with the same four corners is left to it.
  static void TileFill(const TileShadow& shadow, const Cell& cell, float z);
  // One tile's soft edge, penumbra wide.
  static void TileBlur(const TileShadow& shadow, const Vector2D& offset, float z, double penumbra);
  // The cached shadow of a cell square at a height for the sun direction (radians). Valid until
  // the next call.
  static const TileShadow& GetTileShadow(engine::Vector2 cell, float height, float direction);
  // Drops the cached tile shadows (tests).
  static void Clear();
  // How many tile shadows the cache holds.
  static std::size_t CachedShadows();

 private:
  // Calls draw(cell) for every tile of the map whose shadow can reach the view.
  template <class Draw>
  static void ForEachTileInView(LightingTilemapCollider2D& map, engine::Camera& camera, Vector2D offset,
                                const TileShadow& shadow, Draw draw);
};
