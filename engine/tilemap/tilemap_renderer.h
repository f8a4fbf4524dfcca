#pragma once
#include <memory>

#include "engine/core/bounds_int.h"
#include "engine/render/renderer.h"

namespace engine {

class Tilemap;

// Draws the tiles of the Tilemap on its object through the sprite batch: every tile's sprite
// with its pivot at the cell's tile anchor, tinted with the cell's colour, sorted like a
// SpriteRenderer by sorting layer and order. Only the cells the drawing camera sees are visited.
// Tiles draw back to front: rectangle maps row by row from the top, isometric maps from the
// cells highest on screen down, so that a tall sprite covers the cells behind it. Higher z
// layers draw last while they share the map's plane (cell size z of 0); layers apart in depth
// are ordered by their distance to the camera like any renderer.
class TilemapRenderer : public Renderer {
 public:
  TilemapRenderer();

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
  mutable unsigned long long reachVersion_ = 0;
  mutable int reachCells_ = 0;
};

}  // namespace engine
