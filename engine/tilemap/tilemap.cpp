/*
 * Stores a tile map as a dense array of small palette indices, with a parallel array of flip
 * flags. Writes go through Place, which counts the uses of each palette entry, while Grow and
 * Store move the arrays when the bounds change. The visible bounds may be smaller than the store,
 * and the spare cells between them must stay 0, because Grow can expose them without touching
 * them. Changes end in Changed(), whose counter tells readers such as colliders to look again.
 * Index 0 is the empty cell, so lookups need no special case for it.
 */
#include "engine/tilemap/tilemap.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/sprite.h"
#include "engine/tilemap/grid.h"

namespace engine {

namespace {

// Corners in 64 bits, so that adding sizes, joining boxes and adding room ahead cannot overflow
// int before the limits are checked.
struct WideBox {
  long long lo[3], hi[3];  // hi excluded
};

WideBox Widen(const BoundsInt& b) {
  return {{b.position.x, b.position.y, b.position.z},
          {static_cast<long long>(b.position.x) + b.size.x, static_cast<long long>(b.position.y) + b.size.y,
           static_cast<long long>(b.position.z) + b.size.z}};
}

// Returns 0 when a side is empty or inverted. It divides before multiplying and stops at the
// largest long long, because three sides of up to 2^32 would overflow; a huge box therefore still
// compares as over the cap.
long long WideVolume(const WideBox& w) {
  long long v = 1;
  for (int i = 0; i < 3; ++i) {
    long long n = w.hi[i] - w.lo[i];
    if (n <= 0) return 0;
    if (v > std::numeric_limits<long long>::max() / n) return std::numeric_limits<long long>::max();
    v *= n;
  }
  return v;
}

// The excluded end must fit as well, since loops compare an int against it. A tile at x =
// 2147483647 would need the end 2147483648 and is refused.
bool FitsInt(const WideBox& w) {
  for (int i = 0; i < 3; ++i)
    if (w.lo[i] < std::numeric_limits<int>::min() || w.hi[i] > std::numeric_limits<int>::max()) return false;
  return true;
}

// Needs a box whose corners and side lengths both fit int. FitsInt proves only the corners; in
// Grow it is the cap on the volume that keeps the sides small.
BoundsInt Narrow(const WideBox& w) {
  return {{static_cast<int>(w.lo[0]), static_cast<int>(w.lo[1]), static_cast<int>(w.lo[2])},
          {static_cast<int>(w.hi[0] - w.lo[0]), static_cast<int>(w.hi[1] - w.lo[1]),
           static_cast<int>(w.hi[2] - w.lo[2])}};
}

std::string CellText(Vector3Int c) {
  std::string text = "(";
  text += std::to_string(c.x);
  text += ", ";
  text += std::to_string(c.y);
  text += ", ";
  text += std::to_string(c.z);
  text += ")";
  return text;
}

}  // namespace

Tilemap::~Tilemap() = default;

Grid* Tilemap::layoutGrid() const { return gameObject() ? gameObject()->GetComponentInParent<Grid>() : nullptr; }

CellLayout Tilemap::cellLayout() const {
  Grid* grid = layoutGrid();
  return grid ? grid->layout() : CellLayout{};
}

unsigned long long Tilemap::version() const {
  Grid* grid = layoutGrid();
  return version_ + (grid ? grid->version() : 0);
}

// Tests the bounds but indexes by the store, so a spare cell outside the bounds counts as absent
// although it has a place in cells_.
long long Tilemap::Offset(Vector3Int c) const {
  return bounds_.Contains(c) ? static_cast<long long>(StorageOffset(c)) : -1;
}

std::uint32_t Tilemap::IndexAt(Vector3Int cell) const {
  long long off = Offset(cell);
  return off < 0 ? 0 : cells_[static_cast<std::size_t>(off)];
}

void Tilemap::LogOverCap(const std::string& what) const {
  std::string mapName = gameObject() ? gameObject()->name : name;
  Debug::LogError("Tilemap \"" + mapName + "\": " + what + " passes the cap of " + std::to_string(kMaxCells) +
                      " cells; refused",
                  this);
}

// Joins the needed box with the current bounds, so it never shrinks the map, and a refusal leaves
// everything as it was. The cap applies to the whole box, not to the tiles in it: tiles at (0, 0)
// and (3000, 3000) need 3001 × 3001 = 9006001 cells, over the 4194304 allowed.
bool Tilemap::Grow(const BoundsInt& needed, Vector3Int refusedCell, bool ahead) {
  WideBox w = Widen(needed);
  if (bounds_.volume() > 0) {
    WideBox old = Widen(bounds_);
    for (int i = 0; i < 3; ++i) {
      w.lo[i] = std::min(w.lo[i], old.lo[i]);
      w.hi[i] = std::max(w.hi[i], old.hi[i]);
    }
  }
  if (!FitsInt(w) || WideVolume(w) > kMaxCells) {
    LogOverCap("growing to hold the tile at " + CellText(refusedCell));
    return false;
  }
  WideBox store = Widen(storage_);
  bool inside = storage_.volume() > 0;
  for (int i = 0; i < 3 && inside; ++i) inside = w.lo[i] >= store.lo[i] && w.hi[i] <= store.hi[i];
  // The store already covers the new bounds and its spare cells are 0, so nothing has to be
  // copied.
  if (inside) {
    bounds_ = Narrow(w);
    Changed();
    return true;
  }
  // Ahead of single tiles the store grows by half its size on the sides (x, y) that grew.
  WideBox target = w;
  if (ahead)
    for (int i = 0; i < 2; ++i) {
      // A first tile at x = 5 spans 5 to 6, so extra is max(4, 0) = 4 and the store runs from 1 to
      // 10. The next tiles up to x = 9 then only widen the bounds.
      long long extra = std::max(4LL, (w.hi[i] - w.lo[i]) / 2);
      if (storage_.volume() == 0 || w.lo[i] < store.lo[i]) target.lo[i] -= extra;
      if (storage_.volume() == 0 || w.hi[i] > store.hi[i]) target.hi[i] += extra;
    }
  // Room ahead is optional: when it would pass a limit, the store takes exactly the bounds, which
  // were checked above.
  if (!FitsInt(target) || WideVolume(target) > kMaxCells) target = w;
  Store(Narrow(target), Narrow(w));
  return true;
}

// The bounds must lie inside the new storage. The loop reads the old arrays through storage_ and
// bounds_, so these are replaced only after it ends.
void Tilemap::Store(const BoundsInt& storage, const BoundsInt& bounds) {
  std::vector<std::uint32_t> cells(static_cast<std::size_t>(storage.volume()), 0);
  std::vector<std::uint8_t> flags(cells.size(), 0);
  long long kept = 0;
  BoundsInt old = bounds_;
  for (int z = old.zMin(); z < old.zMax(); ++z)
    for (int y = old.yMin(); y < old.yMax(); ++y)
      for (int x = old.xMin(); x < old.xMax(); ++x) {
        std::size_t from = OffsetIn(storage_, {x, y, z});
        std::uint32_t index = cells_[from];
        if (!index) continue;
        if (!bounds.Contains({x, y, z})) {
          // Each dropped cell gives back its one use, which keeps the palette counts equal to the
          // number of cells that refer to each entry.
          Release(index);
          continue;
        }
        std::size_t to = OffsetIn(storage, {x, y, z});
        cells[to] = index;
        flags[to] = flags_[from];
        ++kept;
      }
  cells_ = std::move(cells);
  flags_ = std::move(flags);
  storage_ = storage;
  bounds_ = bounds;
  usedCells_ = static_cast<int>(kept);
  Changed();
}

bool Tilemap::ResizeBounds(const BoundsInt& requested) {
  BoundsInt b = requested;
  // A box without volume is reduced to zero on all sides but keeps its position.
  if (b.volume() == 0) b = BoundsInt{b.position, {0, 0, 0}};
  if (b.volume() > kMaxCells) {
    LogOverCap("resizing to " + std::to_string(b.size.x) + " x " + std::to_string(b.size.y) + " x " +
               std::to_string(b.size.z) + " cells");
    return false;
  }
  // Both must match: when only the bounds do, the store still has spare cells, and Store gives
  // them back.
  if (b == bounds_ && b == storage_) return true;
  Store(b, b);
  return true;
}

void Tilemap::CompressBounds() {
  // Starts inside out, so the first used cell sets both ends. Tiles at x = 2 and x = 6 give 2 to
  // 7, the end being excluded. With no tiles the box stays inside out, so the last line must not
  // narrow it.
  WideBox used{{std::numeric_limits<long long>::max(), std::numeric_limits<long long>::max(),
                std::numeric_limits<long long>::max()},
               {std::numeric_limits<long long>::min(), std::numeric_limits<long long>::min(),
                std::numeric_limits<long long>::min()}};
  for (int z = bounds_.zMin(); z < bounds_.zMax(); ++z)
    for (int y = bounds_.yMin(); y < bounds_.yMax(); ++y)
      for (int x = bounds_.xMin(); x < bounds_.xMax(); ++x) {
        if (!cells_[StorageOffset({x, y, z})]) continue;
        long long c[3] = {x, y, z};
        for (int a = 0; a < 3; ++a) {
          used.lo[a] = std::min(used.lo[a], c[a]);
          used.hi[a] = std::max(used.hi[a], c[a] + 1);
        }
      }
  ResizeBounds(usedCells_ ? Narrow(used) : BoundsInt{});
}

void Tilemap::SetTileAnchor(Vector3 anchor) {
  tileAnchor_ = anchor;
  Changed();
}

void Tilemap::SetColor(Color color) {
  color_ = color;
  Changed();
}

// Finds a tile by its address, so cells sharing one tile object share one entry. Freed entries are
// reused and live ones never move, since cells_ refers to them by index. The tile must not be
// null; Place handles that case.
std::uint32_t Tilemap::Acquire(const std::shared_ptr<TileBase>& tile) {
  auto found = paletteIndex_.find(tile.get());
  if (found != paletteIndex_.end()) {
    ++palette_[found->second].uses;
    return found->second;
  }
  std::uint32_t index;
  if (!freeEntries_.empty()) {
    index = freeEntries_.back();
    freeEntries_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(palette_.size());
    palette_.emplace_back();
  }
  palette_[index] = {tile, 1};
  paletteIndex_.emplace(tile.get(), index);
  return index;
}

void Tilemap::Release(std::uint32_t index) {
  PaletteEntry& e = palette_[index];
  if (--e.uses > 0) return;
  // The map key is the tile's address, so it has to be erased before the pointer is reset.
  paletteIndex_.erase(e.tile.get());
  e.tile.reset();
  freeEntries_.push_back(index);
}

void Tilemap::Place(std::size_t offset, const std::shared_ptr<TileBase>& tile) {
  std::uint32_t old = cells_[offset];
  // Entry 0 holds no tile, so clearing an empty cell returns here too. Setting the tile already
  // there keeps the cell's flags and does not raise the version.
  if (palette_[old].tile == tile) return;
  if (old) {
    // Released before the new tile is acquired, so if this was the last use of entry 3, the new
    // tile can take entry 3 at once.
    Release(old);
    --usedCells_;
  }
  cells_[offset] = tile ? Acquire(tile) : 0;
  flags_[offset] = 0;
  if (tile) ++usedCells_;
  Changed();
}

bool Tilemap::SetTile(Vector3Int cell, std::shared_ptr<TileBase> tile) {
  long long off = Offset(cell);
  if (off < 0) {
    // Clearing a cell outside the bounds succeeds without growing the map.
    if (!tile) return true;
    if (!Grow({cell, {1, 1, 1}}, cell, true)) return false;
    // Grow may have moved the store, and the old value was −1 anyway, so the place is worked out
    // again.
    off = Offset(cell);
  }
  Place(static_cast<std::size_t>(off), tile);
  return true;
}

void Tilemap::GetTilesBlock(const BoundsInt& block, std::vector<std::shared_ptr<TileBase>>& out) const {
  out.clear();
  if (block.volume() > kMaxCells) {
    LogOverCap("a block read of " + std::to_string(block.volume()) + " cells");
    return;
  }
  out.resize(static_cast<std::size_t>(block.volume()));
  std::size_t i = 0;
  for (int z = block.zMin(); z < block.zMax(); ++z)
    for (int y = block.yMin(); y < block.yMax(); ++y)
      for (int x = block.xMin(); x < block.xMax(); ++x) out[i++] = GetTile({x, y, z});
}

std::vector<std::shared_ptr<TileBase>> Tilemap::GetTilesBlock(const BoundsInt& block) const {
  std::vector<std::shared_ptr<TileBase>> out;
  GetTilesBlock(block, out);
  return out;
}

bool Tilemap::SetTilesBlock(const BoundsInt& block, const std::vector<std::shared_ptr<TileBase>>& tiles) {
  // With a 4 × 2 block and 5 tiles the count is 5: the first row is filled, then one cell of the
  // second.
  std::size_t count = std::min(tiles.size(), static_cast<std::size_t>(block.volume()));
  if (count == 0) return true;
  bool anyTile = std::any_of(tiles.begin(), tiles.begin() + static_cast<long>(count), [](const auto& t) { return t; });
  // Grows once for the whole block, even when the list is short. A list of only empty entries does
  // not grow the map, and the loop then skips cells outside the bounds.
  if (anyTile && !Grow(block, block.position, false)) return false;
  std::size_t i = 0;
  for (int z = block.zMin(); z < block.zMax() && i < count; ++z)
    for (int y = block.yMin(); y < block.yMax() && i < count; ++y)
      for (int x = block.xMin(); x < block.xMax() && i < count; ++x, ++i) {
        long long off = Offset({x, y, z});
        if (off >= 0) Place(static_cast<std::size_t>(off), tiles[i]);
      }
  return true;
}

void Tilemap::ClearAllTiles() {
  cells_.clear();
  flags_.clear();
  // Entry 0 has to remain, because every lookup of an empty or outside cell reads it.
  palette_.assign(1, PaletteEntry{});
  freeEntries_.clear();
  paletteIndex_.clear();
  usedCells_ = 0;
  bounds_ = {};
  storage_ = {};
  Changed();
}

std::uint8_t Tilemap::GetTileFlags(Vector3Int cell) const {
  long long off = Offset(cell);
  return off < 0 ? 0 : flags_[static_cast<std::size_t>(off)];
}

void Tilemap::SetTileFlags(Vector3Int cell, std::uint8_t flags) {
  long long off = Offset(cell);
  if (off < 0 || !cells_[static_cast<std::size_t>(off)]) return;  // flags go with a tile
  flags_[static_cast<std::size_t>(off)] = flags;
  Changed();
}

bool Tilemap::GetTileData(Vector3Int cell, TileData& data) const {
  // Cleared first, so a caller reusing one TileData gets nothing left over from the previous cell.
  data = TileData{};
  const std::shared_ptr<TileBase>& tile = palette_[IndexAt(cell)].tile;
  if (!tile) return false;
  tile->GetTileData(cell, *this, data);
  return true;
}

std::shared_ptr<Sprite> Tilemap::GetSprite(Vector3Int cell) const {
  TileData data;
  return GetTileData(cell, data) ? data.sprite : nullptr;
}

Color Tilemap::GetColor(Vector3Int cell) const {
  TileData data;
  // The result is ignored on purpose: for an empty cell data keeps its defaults, and the map's
  // colour is multiplied with the default one.
  GetTileData(cell, data);
  return color_ * data.color;
}

TileColliderType Tilemap::GetColliderType(Vector3Int cell) const {
  TileData data;
  return GetTileData(cell, data) ? data.colliderType : TileColliderType::None;
}

void Tilemap::RefreshTile(Vector3Int cell) {
  if (HasTile(cell)) Changed();
}

void Tilemap::RefreshAllTiles() { Changed(); }

Vector3 Tilemap::GetTileAnchorLocal(Vector3Int cell) const {
  return cellLayout().CellFractionToLocal(cell, tileAnchor_);
}

Vector3 Tilemap::CellToWorld(Vector3Int cell) const { return transform()->TransformPoint(CellToLocal(cell)); }

Vector3Int Tilemap::WorldToCell(Vector3 world) const { return LocalToCell(transform()->InverseTransformPoint(world)); }

Vector3 Tilemap::GetCellCenterWorld(Vector3Int cell) const {
  return transform()->TransformPoint(GetCellCenterLocal(cell));
}

}  // namespace engine
