/*
 * Integer cell vectors and a half-open box built from them, all usable in constant expressions.
 * The box stores its minimum corner and size and works out the maximum on each call, so changing
 * position moves the whole box. Sizes are not checked or normalised: a zero or negative size on an
 * axis gives a box that contains no cell.
 */
#pragma once
#include <algorithm>

namespace engine {

struct Vector2Int {
  int x = 0, y = 0;
  constexpr Vector2Int() = default;
  constexpr Vector2Int(int x_, int y_) : x(x_), y(y_) {}
  constexpr Vector2Int operator+(Vector2Int o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2Int operator-(Vector2Int o) const { return {x - o.x, y - o.y}; }
  constexpr bool operator==(const Vector2Int&) const = default;
};

struct Vector3Int {
  int x = 0, y = 0, z = 0;
  constexpr Vector3Int() = default;
  constexpr Vector3Int(int x_, int y_, int z_ = 0) : x(x_), y(y_), z(z_) {}
  constexpr Vector3Int operator+(Vector3Int o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3Int operator-(Vector3Int o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr bool operator==(const Vector3Int&) const = default;
};

// A box of integer cells: position is the minimum corner, size the count along each axis;
// the maximum (position + size) is excluded.
struct BoundsInt {
  Vector3Int position;
  Vector3Int size;

  constexpr BoundsInt() = default;
  constexpr BoundsInt(Vector3Int p, Vector3Int s) : position(p), size(s) {}
  constexpr int xMin() const { return position.x; }
  constexpr int yMin() const { return position.y; }
  constexpr int zMin() const { return position.z; }
  constexpr int xMax() const { return position.x + size.x; }
  constexpr int yMax() const { return position.y + size.y; }
  constexpr int zMax() const { return position.z + size.z; }
  constexpr Vector3Int min() const { return position; }
  // With position (2, 0, 0) and size (3, 1, 1) this is (5, 1, 1), while the last cell inside is
  // (4, 0, 0).
  constexpr Vector3Int max() const { return {xMax(), yMax(), zMax()}; }
  // Cells in the box; 0 when any size is not positive.
  constexpr long long volume() const {
    // Without this test two negative sizes would cancel out: (-2, -3, 1) would give 6.
    if (size.x <= 0 || size.y <= 0 || size.z <= 0) return 0;
    // The cast makes the product 64-bit from the first factor on; 2048 x 2048 x 1024 is 2^32 and
    // would overflow int.
    return static_cast<long long>(size.x) * size.y * size.z;
  }
  constexpr bool Contains(Vector3Int p) const {
    return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax() && p.z >= zMin() && p.z < zMax();
  }
  constexpr bool operator==(const BoundsInt&) const = default;
};

}  // namespace engine
