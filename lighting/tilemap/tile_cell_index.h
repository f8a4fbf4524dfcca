#pragma once
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

// The tiles of a list bucketed by cell, so that a light's walk visits only the block of cells
// within its reach instead of the whole list. Made once per list (the walks only read it);
// tiles keep their list order within a cell.
class TileCellIndex {
 public:
  struct Cell {
    int x = 0, y = 0;
  };
  struct Block {
    int xMin = 0, yMin = 0, xMax = -1, yMax = -1;  // inclusive; empty when min > max
  };

  // Buckets `count` tiles, tile i at cellOf(i). A sparse list whose bounds would need many more
  // cells than tiles is left unindexed (indexed() false): walk the whole list then.
  template <class CellOf>
  void Build(std::size_t count, CellOf cellOf) {
    Clear();
    count_ = count;
    if (count == 0) return;
    std::int64_t xMin = INT32_MAX, yMin = INT32_MAX, xMax = INT32_MIN, yMax = INT32_MIN;
    for (std::size_t i = 0; i < count; ++i) {
      const Cell c = cellOf(i);
      xMin = std::min<std::int64_t>(xMin, c.x), xMax = std::max<std::int64_t>(xMax, c.x);
      yMin = std::min<std::int64_t>(yMin, c.y), yMax = std::max<std::int64_t>(yMax, c.y);
    }
    const std::int64_t width = xMax - xMin + 1, height = yMax - yMin + 1;
    if (width * height > MaxCells(count)) return;
    xMin_ = static_cast<int>(xMin), yMin_ = static_cast<int>(yMin);
    width_ = static_cast<int>(width), height_ = static_cast<int>(height);
    // Counting sort by cell: start_[k] is the first entry of cell k in order_.
    start_.assign(static_cast<std::size_t>(width * height) + 1, 0);
    for (std::size_t i = 0; i < count; ++i) ++start_[Slot(cellOf(i)) + 1];
    for (std::size_t k = 1; k < start_.size(); ++k) start_[k] += start_[k - 1];
    order_.resize(count);
    std::vector<std::uint32_t> next(start_.begin(), start_.end() - 1);
    for (std::size_t i = 0; i < count; ++i) order_[next[Slot(cellOf(i))]++] = static_cast<std::uint32_t>(i);
    indexed_ = true;
  }

  // Makes the index again unless it was made for a list of this length since the last
  // Invalidate.
  template <class CellOf>
  const TileCellIndex& Refresh(std::size_t count, CellOf cellOf) {
    if (!fresh_ || count_ != count) {
      Build(count, cellOf);
      fresh_ = true;
    }
    return *this;
  }
  void Invalidate() { fresh_ = false; }

  void Clear() {
    start_.clear();
    order_.clear();
    indexed_ = false;
    count_ = 0;
    width_ = height_ = 0;
  }

  bool indexed() const { return indexed_; }
  // The number of tiles the index was made for.
  std::size_t count() const { return count_; }

  // The cells from lo to hi (bounds in cells, either order, any size), rounded outwards; a
  // bound that is not a number takes in every cell.
  static Block Cover(double xLo, double xHi, double yLo, double yHi) {
    if (std::isnan(xLo + xHi + yLo + yHi)) return {-kFar, -kFar, kFar, kFar};
    return {Floor(std::min(xLo, xHi)), Floor(std::min(yLo, yHi)), Ceil(std::max(xLo, xHi)), Ceil(std::max(yLo, yHi))};
  }

  // Calls visit(i) for every tile in the block, by rows, and returns how many were visited.
  template <class Visit>
  std::size_t ForEachInBlock(const Block& block, Visit visit) const {
    if (!indexed_) return 0;
    const int x0 = std::max(block.xMin, xMin_), x1 = std::min(block.xMax, xMin_ + width_ - 1);
    const int y0 = std::max(block.yMin, yMin_), y1 = std::min(block.yMax, yMin_ + height_ - 1);
    if (x0 > x1 || y0 > y1) return 0;
    std::size_t visited = 0;
    for (int y = y0; y <= y1; ++y) {
      const std::size_t row = static_cast<std::size_t>(y - yMin_) * width_;
      const std::uint32_t first = start_[row + (x0 - xMin_)];
      const std::uint32_t last = start_[row + (x1 - xMin_) + 1];
      for (std::uint32_t k = first; k < last; ++k) visit(static_cast<std::size_t>(order_[k]));
      visited += last - first;
    }
    return visited;
  }

 private:
  // Room for empty cells: any map within the engine's cap on tile-map cells (4M), and beyond it
  // one whose tiles fill an eighth of their bounds; a sparser one is walked whole.
  static std::int64_t MaxCells(std::size_t count) {
    return std::max(std::int64_t{1} << 22, std::int64_t{8} * static_cast<std::int64_t>(count));
  }
  static constexpr int kFar = 2000000000;
  static int Floor(double v) { return static_cast<int>(std::clamp(std::floor(v), -1.0 * kFar, 1.0 * kFar)); }
  static int Ceil(double v) { return static_cast<int>(std::clamp(std::ceil(v), -1.0 * kFar, 1.0 * kFar)); }
  std::size_t Slot(Cell c) const {
    return static_cast<std::size_t>(c.y - yMin_) * width_ + static_cast<std::size_t>(c.x - xMin_);
  }

  int xMin_ = 0, yMin_ = 0, width_ = 0, height_ = 0;
  std::vector<std::uint32_t> start_;
  std::vector<std::uint32_t> order_;
  std::size_t count_ = 0;
  bool indexed_ = false;
  bool fresh_ = false;
};
