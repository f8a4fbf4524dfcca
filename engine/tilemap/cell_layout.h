#pragma once
#include "engine/core/bounds_int.h"
#include "engine/core/vector.h"

namespace engine {

// How cells are laid out in the grid's plane.
enum class GridLayout {
  // Cell (x, y) is the box from (x, y) × (cellSize + cellGap) of size cellSize.
  Rectangle,
  // Diamonds: the cell axes run along (cellSize.x / 2, cellSize.y / 2) and
  // (−cellSize.x / 2, cellSize.y / 2); cell (0, 0) has its bottom corner at the origin. A gap
  // lengthens each step along a cell axis by cellGap / cellSize of a cell.
  Isometric,
};

// The arithmetic of a layout grid in the local space of the object placing the cells.
// Cell z steps by cellSize.z + cellGap.z along local z in both layouts.
struct CellLayout {
  Vector3 cellSize{1, 1, 0};
  Vector3 cellGap{0, 0, 0};
  GridLayout layout = GridLayout::Rectangle;

  // Local position of the cell's origin corner (rectangle: bottom left; isometric: bottom).
  Vector3 CellToLocal(Vector3Int cell) const;
  // A fractional cell position: floor(p) names the cell and the fraction runs across the
  // cell's own extent (the gap is skipped), so (x + 0.5, y + 0.5) is the cell's centre.
  Vector3 CellToLocalInterpolated(Vector3 cellPosition) const;
  // The point at `fraction` (0–1 per axis) of the cell's extent, e.g. a tile anchor.
  Vector3 CellFractionToLocal(Vector3Int cell, Vector3 fraction) const;
  // The cell holding a local point; a point in a gap belongs to the cell before the gap.
  Vector3Int LocalToCell(Vector3 local) const;
  // Inverse of CellToLocalInterpolated (a point in a gap reads as the end of its cell).
  Vector3 LocalToCellInterpolated(Vector3 local) const;
  Vector3 GetCellCenterLocal(Vector3Int cell) const { return CellFractionToLocal(cell, {0.5f, 0.5f, 0}); }
  // Local corners of the cell's x/y extent, counter-clockwise from the origin corner.
  void CellCorners(Vector3Int cell, Vector2 (&corners)[4]) const;

 private:
  // Cell-axis coordinates (gaps included) → local, and back.
  Vector3 AxesToLocal(Vector3 axes) const;
  Vector3 LocalToAxes(Vector3 local) const;
  Vector3 Step() const;  // per axis: one cell and its gap, in cell-axis units
};

}  // namespace engine
