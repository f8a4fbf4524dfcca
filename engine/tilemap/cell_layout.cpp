/*
 * Converts between whole cells, fractional cell positions and local space. Everything passes
 * through cell-axis units, in which a cell measures 1 and a gap only lengthens the step to the
 * next cell. AxesToLocal and LocalToAxes alone know the layout's shape, so the gap and rounding
 * rules serve rectangles and diamonds alike.
 */
#include "engine/tilemap/cell_layout.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// One cell along an axis is 1 in cell-axis units; its gap adds gap / size.
float AxisStep(float size, float gap) {
  // Size 2 with gap 0.5 gives a step of 1.25; a collapsed axis steps by 1.
  float step = size > 0 ? 1.0f + gap / size : 1.0f;
  // The result is used as a divisor, so it must stay clear of zero.
  return step > 1e-6f ? step : 1.0f;  // a gap that folds cells away: keep the cells apart
}

// On an axis of size 0 every point reads as 0, which puts it in cell 0.
float Divide(float value, float by) { return by != 0 ? value / by : 0.0f; }

// A point within a hair of a cell's start counts as in it, so that positions made by
// CellToLocal read back as their cell despite rounding.
constexpr float kCellEpsilon = 1e-4f;

int CellOnAxis(float axis, float step) { return static_cast<int>(std::floor(axis / step + kCellEpsilon)); }

float InterpolatedOnAxis(float axis, float step) {
  float cell = std::floor(axis / step + kCellEpsilon);
  // With step 1.25, axis 1.2 lies in the gap after cell 0 and is held at 1.
  return cell + std::clamp(axis - cell * step, 0.0f, 1.0f);
}

float GappedAxis(float p, float step) {
  float cell = std::floor(p);
  // Position 2.5 with step 1.25 becomes 2 × 1.25 + 0.5 = 3.
  return cell * step + (p - cell);
}

}  // namespace

Vector3 CellLayout::Step() const {
  return {AxisStep(cellSize.x, cellGap.x), AxisStep(cellSize.y, cellGap.y), AxisStep(cellSize.z, cellGap.z)};
}

Vector3 CellLayout::AxesToLocal(Vector3 a) const {
  if (layout == GridLayout::Isometric)
    return {(a.x - a.y) * 0.5f * cellSize.x, (a.x + a.y) * 0.5f * cellSize.y, a.z * cellSize.z};
  return {a.x * cellSize.x, a.y * cellSize.y, a.z * cellSize.z};
}

Vector3 CellLayout::LocalToAxes(Vector3 local) const {
  float z = Divide(local.z, cellSize.z);
  if (layout == GridLayout::Isometric) {
    // Undoes AxesToLocal: u is a.x − a.y and v is a.x + a.y, so half their sum and half their
    // difference give the axes back.
    float u = Divide(local.x, 0.5f * cellSize.x), v = Divide(local.y, 0.5f * cellSize.y);
    return {(u + v) * 0.5f, (v - u) * 0.5f, z};
  }
  return {Divide(local.x, cellSize.x), Divide(local.y, cellSize.y), z};
}

Vector3 CellLayout::CellToLocal(Vector3Int cell) const { return CellFractionToLocal(cell, {}); }

Vector3 CellLayout::CellToLocalInterpolated(Vector3 p) const {
  Vector3 s = Step();
  return AxesToLocal({GappedAxis(p.x, s.x), GappedAxis(p.y, s.y), GappedAxis(p.z, s.z)});
}

// The fraction is not floored, so 1 means the far edge of this cell, not the next cell's start;
// CellCorners depends on that.
Vector3 CellLayout::CellFractionToLocal(Vector3Int cell, Vector3 f) const {
  Vector3 s = Step();
  return AxesToLocal({static_cast<float>(cell.x) * s.x + f.x, static_cast<float>(cell.y) * s.y + f.y,
                      static_cast<float>(cell.z) * s.z + f.z});
}

Vector3Int CellLayout::LocalToCell(Vector3 local) const {
  Vector3 a = LocalToAxes(local), s = Step();
  return {CellOnAxis(a.x, s.x), CellOnAxis(a.y, s.y), CellOnAxis(a.z, s.z)};
}

Vector3 CellLayout::LocalToCellInterpolated(Vector3 local) const {
  Vector3 a = LocalToAxes(local), s = Step();
  return {InterpolatedOnAxis(a.x, s.x), InterpolatedOnAxis(a.y, s.y), InterpolatedOnAxis(a.z, s.z)};
}

void CellLayout::CellCorners(Vector3Int cell, Vector2 (&corners)[4]) const {
  static constexpr Vector3 kFractions[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  for (int i = 0; i < 4; ++i) corners[i] = static_cast<Vector2>(CellFractionToLocal(cell, kFractions[i]));
}

}  // namespace engine
