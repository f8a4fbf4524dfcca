#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/bounds_int.h"
#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/vector.h"
#include "engine/tilemap/cell_layout.h"
#include "engine/tilemap/tile.h"

namespace engine {

class Grid;
class Sprite;

// How a cell shows its tile's sprite, applied about the sprite's pivot in this order:
// Transpose swaps x and y, then FlipX mirrors x, then FlipY mirrors y.
struct TileFlip {
  static constexpr std::uint8_t None = 0;
  static constexpr std::uint8_t FlipX = 1;
  static constexpr std::uint8_t FlipY = 2;
  static constexpr std::uint8_t Transpose = 4;
  // A point relative to the sprite's pivot, as the cell shows it.
  static constexpr Vector2 Apply(Vector2 p, std::uint8_t flags) {
    if (flags & Transpose) p = {p.y, p.x};
    if (flags & FlipX) p.x = -p.x;
    if (flags & FlipY) p.y = -p.y;
    return p;
  }
};

// A map of tiles on the cells of the Grid on its object or above it. Cells live in a dense
// store over cellBounds, which grows to hold every tile set and shrinks with CompressBounds.
// The store grows ahead of single tiles (so a map filled tile by tile is not copied once per
// row); a store larger than kMaxCells is refused with an error line naming the map.
class Tilemap : public Behaviour {
 public:
  static constexpr long long kMaxCells = 1LL << 22;

  Tilemap() = default;
  ~Tilemap() override;

  // The Grid on this object or the nearest above it; none when there is none.
  Grid* layoutGrid() const;
  // The layout the map places its cells with: its grid's, or the default 1 × 1 rectangle.
  CellLayout cellLayout() const;

  BoundsInt cellBounds() const { return bounds_; }
  Vector3Int origin() const { return bounds_.position; }
  Vector3Int size() const { return bounds_.size; }
  // Sets the bounds; tiles outside them are dropped. Refused (false) past the cap.
  bool ResizeBounds(const BoundsInt& bounds);
  // Shrinks the bounds to the cells holding tiles (to zero when there is none).
  void CompressBounds();

  // Where a cell's sprite pivot sits, as a fraction of the cell (default its centre).
  Vector3 tileAnchor() const { return tileAnchor_; }
  void SetTileAnchor(Vector3 anchor);
  // Tints every tile of the map (multiplied with the tile's colour).
  Color color() const { return color_; }
  void SetColor(Color color);

  bool HasTile(Vector3Int cell) const { return IndexAt(cell) != 0; }
  // The tile at a cell; none for an empty cell or one outside the bounds.
  std::shared_ptr<TileBase> GetTile(Vector3Int cell) const { return palette_[IndexAt(cell)].tile; }
  // Places a tile (none clears the cell), growing the bounds as needed. False when the map
  // would pass the cap (the tile is refused with an error line).
  bool SetTile(Vector3Int cell, std::shared_ptr<TileBase> tile);
  // The tiles of a block, x varying fastest, then y, then z (none for empty cells).
  std::vector<std::shared_ptr<TileBase>> GetTilesBlock(const BoundsInt& block) const;
  void GetTilesBlock(const BoundsInt& block, std::vector<std::shared_ptr<TileBase>>& out) const;
  // Fills a block from tiles in the same order; a short list leaves the remaining cells as they
  // are. False when the map would pass the cap.
  bool SetTilesBlock(const BoundsInt& block, const std::vector<std::shared_ptr<TileBase>>& tiles);
  void ClearAllTiles();
  int GetUsedTilesCount() const { return usedCells_; }

  // Per-cell flips (TileFlip bits); kept with the tile, cleared with it.
  std::uint8_t GetTileFlags(Vector3Int cell) const;
  void SetTileFlags(Vector3Int cell, std::uint8_t flags);

  // What the cell shows (its tile's data); false and defaults for an empty cell.
  bool GetTileData(Vector3Int cell, TileData& data) const;
  std::shared_ptr<Sprite> GetSprite(Vector3Int cell) const;
  // The cell's colour: the map's colour times the tile's.
  Color GetColor(Vector3Int cell) const;
  TileColliderType GetColliderType(Vector3Int cell) const;

  // A tile asset changed: readers of the map should look again.
  void RefreshTile(Vector3Int cell);
  void RefreshAllTiles();
  // Grows on every change of the map's tiles, flags, bounds, anchor or colour, and of its
  // grid's layout (not on transform changes: see Transform::version).
  unsigned long long version() const;

  // Positions of cells in this map's local space and, through its transform, in world space.
  Vector3 CellToLocal(Vector3Int cell) const { return cellLayout().CellToLocal(cell); }
  Vector3 CellToLocalInterpolated(Vector3 p) const { return cellLayout().CellToLocalInterpolated(p); }
  Vector3Int LocalToCell(Vector3 local) const { return cellLayout().LocalToCell(local); }
  Vector3 GetCellCenterLocal(Vector3Int cell) const { return cellLayout().GetCellCenterLocal(cell); }
  // The local point where the cell's sprite pivot sits (the tile anchor within the cell).
  Vector3 GetTileAnchorLocal(Vector3Int cell) const;
  Vector3 CellToWorld(Vector3Int cell) const;
  Vector3Int WorldToCell(Vector3 world) const;
  Vector3 GetCellCenterWorld(Vector3Int cell) const;

  // Engine-internal fast walks: the palette index of every cell of the store (x fastest,
  // 0 = empty; StorageOffset gives a cell's place) and the tile of a palette index (valid
  // until the map next changes).
  BoundsInt storageBounds() const { return storage_; }
  // The place of a cell inside cellBounds in cellIndices and cellFlags.
  std::size_t StorageOffset(Vector3Int cell) const { return OffsetIn(storage_, cell); }
  const std::vector<std::uint32_t>& cellIndices() const { return cells_; }
  const std::vector<std::uint8_t>& cellFlags() const { return flags_; }
  const std::shared_ptr<TileBase>& PaletteTile(std::uint32_t index) const { return palette_[index].tile; }
  std::size_t paletteSize() const { return palette_.size(); }

 private:
  struct PaletteEntry {
    std::shared_ptr<TileBase> tile;
    int uses = 0;
  };
  static std::size_t OffsetIn(const BoundsInt& store, Vector3Int cell) {
    return static_cast<std::size_t>(
        ((static_cast<long long>(cell.z) - store.position.z) * store.size.y + (cell.y - store.position.y)) *
            store.size.x +
        (cell.x - store.position.x));
  }
  // Index into cells_ of a cell inside the bounds, or −1.
  long long Offset(Vector3Int cell) const;
  std::uint32_t IndexAt(Vector3Int cell) const;
  // Widens the bounds to hold `needed`; `ahead` lets the store grow past them.
  bool Grow(const BoundsInt& needed, Vector3Int refusedCell, bool ahead);
  // Moves the tiles inside `bounds` to a new store over `storage`; the others are released.
  void Store(const BoundsInt& storage, const BoundsInt& bounds);
  void LogOverCap(const std::string& what) const;
  void Place(std::size_t offset, const std::shared_ptr<TileBase>& tile);
  std::uint32_t Acquire(const std::shared_ptr<TileBase>& tile);
  void Release(std::uint32_t index);
  void Changed() { ++version_; }

  BoundsInt bounds_;
  BoundsInt storage_;  // holds bounds_
  std::vector<std::uint32_t> cells_;
  std::vector<std::uint8_t> flags_;
  std::vector<PaletteEntry> palette_{PaletteEntry{}};  // entry 0: the empty cell
  std::vector<std::uint32_t> freeEntries_;
  std::unordered_map<const TileBase*, std::uint32_t> paletteIndex_;
  int usedCells_ = 0;
  Vector3 tileAnchor_{0.5f, 0.5f, 0};
  Color color_ = Color::white();
  unsigned long long version_ = 1;
};

}  // namespace engine
