/*
 * Checks and stores the grid's layout settings, raising a version number with each accepted
 * change, and carries cell conversions into world space through the object's transform.
 */
#include "engine/tilemap/grid.h"

#include "engine/core/debug.h"
#include "engine/core/transform.h"

namespace engine {

void Grid::SetCellSize(Vector3 size) {
  if (size.x < 0 || size.y < 0 || size.z < 0) {
    Debug::LogWarning("Grid: a negative cell size is refused", this);
    return;
  }
  layout_.cellSize = size;
  ++version_;
}

void Grid::SetCellGap(Vector3 gap) {
  Vector3 s = layout_.cellSize;
  // Measured against the current cell size. A gap of exactly minus the size passes, and CellLayout
  // then steps by one whole cell.
  if (gap.x < -s.x || gap.y < -s.y || gap.z < -s.z) {
    Debug::LogWarning("Grid: a cell gap below minus the cell size is refused", this);
    return;
  }
  layout_.cellGap = gap;
  ++version_;
}

void Grid::SetCellLayout(GridLayout layout) {
  layout_.layout = layout;
  ++version_;
}

Vector3 Grid::CellToWorld(Vector3Int cell) const { return transform()->TransformPoint(CellToLocal(cell)); }

Vector3Int Grid::WorldToCell(Vector3 world) const { return LocalToCell(transform()->InverseTransformPoint(world)); }

Vector3 Grid::GetCellCenterWorld(Vector3Int cell) const {
  return transform()->TransformPoint(GetCellCenterLocal(cell));
}

}  // namespace engine
