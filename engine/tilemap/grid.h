#pragma once
#include "engine/core/bounds_int.h"
#include "engine/core/component.h"
#include "engine/core/vector.h"
#include "engine/tilemap/cell_layout.h"

namespace engine {

// The layout grid of the tile maps on its object and below it: cell size, gap between cells
// and layout. Each tile map places its cells in its own local space with the grid's layout;
// Grid's own conversions use the grid object's transform.
class Grid : public Behaviour {
 public:
  Vector3 cellSize() const { return layout_.cellSize; }
  Vector3 cellGap() const { return layout_.cellGap; }
  GridLayout cellLayout() const { return layout_.layout; }
  const CellLayout& layout() const { return layout_; }
  // Negative sizes are refused with a warning; a size of 0 collapses that axis.
  void SetCellSize(Vector3 size);
  // A gap below −cellSize would fold cells over each other: refused with a warning.
  void SetCellGap(Vector3 gap);
  void SetCellLayout(GridLayout layout);
  // Grows on every change of size, gap or layout.
  unsigned long long version() const { return version_; }

  Vector3 CellToLocal(Vector3Int cell) const { return layout_.CellToLocal(cell); }
  Vector3 CellToLocalInterpolated(Vector3 p) const { return layout_.CellToLocalInterpolated(p); }
  Vector3Int LocalToCell(Vector3 local) const { return layout_.LocalToCell(local); }
  Vector3 LocalToCellInterpolated(Vector3 local) const { return layout_.LocalToCellInterpolated(local); }
  Vector3 GetCellCenterLocal(Vector3Int cell) const { return layout_.GetCellCenterLocal(cell); }
  Vector3 CellToWorld(Vector3Int cell) const;
  Vector3Int WorldToCell(Vector3 world) const;
  Vector3 GetCellCenterWorld(Vector3Int cell) const;

 private:
  CellLayout layout_;
  unsigned long long version_ = 1;
};

}  // namespace engine
