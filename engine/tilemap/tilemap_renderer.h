#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/bounds_int.h"
#include "engine/render/renderer.h"

namespace engine {

class Sprite;
class Tilemap;

// Draws the tiles of the Tilemap on its object through the sprite batch: every tile's sprite
// with its pivot at the cell's tile anchor, tinted with the cell's colour, sorted like a
// SpriteRenderer by sorting layer and order. Only the cells the drawing camera sees are visited.
// Tiles draw back to front: rectangle maps row by row from the top, isometric maps from the
// cells highest on screen down, so that a tall sprite covers the cells behind it. Higher z
// layers draw last while they share the map's plane (cell size z of 0); layers apart in depth
// are ordered by their distance to the camera like any renderer.
//
// A map may be laid under others on the same grid (`coveredBy`, later layers of one map): a
// cell of this map whose sprite lies wholly inside an opaque tile of one of them at the same
// cell is not drawn, since the tile drawn over it replaces every pixel it would have left. The
// covering renderer counts only where it surely draws after this one over the same pixels:
// alive and enabled, seen by the same camera, later in the sorting order, with the same
// transform and material (the default sprite material, its colour opaque) and an opaque
// colour of map and cell. A tile is opaque when its sprite's rectangle of its point-filtered
// texture holds only texels of alpha 255 (measured once per sprite and picture version).
// A map whose every drawn cell is such an opaque tile, in an opaque colour and the default
// material, is drawn with "Sprites/Opaque": the same pixels, written without blending.
class TilemapRenderer : public Renderer {
 public:
  TilemapRenderer();

  std::vector<Ref<TilemapRenderer>> coveredBy;

  Bounds bounds() const override;
  void Submit(RenderQueue& queue) override;

 private:
  struct Pass;  // what every cell of one submission shares
  struct CellRange {
    int x0, x1, y0, y1;  // inclusive
  };
  // How far (in cells) a tile's sprite reaches beyond its own cell, kept per map version.
  int Reach(const Tilemap& map) const;
  // The cells of the map the current camera can see (all of them without a camera).
  CellRange VisibleCells(const Tilemap& map) const;
  void SubmitCell(Pass& pass, Vector3Int cell, std::size_t offset);
  // Every cell of the range in drawing order.
  void SubmitCells(Pass& pass, CellRange range);
  // "Sprites/Opaque" with the default sprite material's colour, for maps drawn wholly opaque.
  static const std::shared_ptr<Material>& OpaqueMaterial();
  // The renderers of coveredBy that hide cells in this submission (into covers_).
  void FindCovers(const Tilemap& map);
  // Whether a cover's opaque tile at `cell` holds the sprite rectangle [lo, hi] about `anchor`.
  bool Hidden(Vector3Int cell, Vector3 anchor, Vector2 lo, Vector2 hi) const;
  // Whether the tile of palette index `index` at `cell` is opaque and covers [lo, hi] about
  // `anchor` (this renderer as the cover).
  bool Covers(const Tilemap& map, Vector3Int cell, Vector3 anchor, Vector2 lo, Vector2 hi) const;
  bool OpaqueSprite(std::uint32_t index, const Sprite& sprite) const;
  std::vector<const TilemapRenderer*> covers_;
  struct Opacity {
    int sprite = 0;
    unsigned picture = 0;
    bool opaque = false;
  };
  mutable std::vector<Opacity> opacity_;  // by palette index
  mutable unsigned long long reachVersion_ = 0;
  mutable int reachCells_ = 0;
};

}  // namespace engine
