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
    Polygon2DPtr outline;            // the convex hull of both
    DoublePair2DList pairs;          // its corners, for the soft edge
  };

  static void Shadow(engine::Camera* camera, Vector2D offset, float z);
  // One tile's fill, its square's corner at offset, into the open batch.
  static void TileFill(const TileShadow& shadow, const Vector2D& offset, float z);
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
  // Calls draw(cornerOffset) for every tile of the map whose shadow can reach the view.
  template <class Draw>
  static void ForEachTileInView(LightingTilemapCollider2D& map, engine::Camera& camera, Vector2D offset,
                                const TileShadow& shadow, Draw draw);
};
