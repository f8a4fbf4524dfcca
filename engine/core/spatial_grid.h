#pragma once
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {

// A uniform grid over the world's x-y plane of things with boxes, for "what may stand in this
// rectangle" without a walk over all of them. A thing is listed in every cell its box meets.
// Things with a box too large for the cells, or with no finite box, are kept aside and
// returned by every query ("always" things), as are things placed with PlaceAlways.
// Cells stay once made, so a thing moving over cells it has already met allocates nothing.
// A thing whose box changed can be marked stale and filed again, with the others, just before
// the next look (RefileStale), so that many changes in a frame cost one filing.
template <class T>
class SpatialGrid {
 public:
  // Where a thing stands in the grid; each thing holds its own.
  struct Placement {
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1;  // inclusive cell range, when in cells
    bool placed = false;
    bool always = false;
    bool stale = false;
  };

  // A thing is filed with its box grown by `padding` on every side, and stays filed where it
  // is while its box stays within those cells: a thing that sways or circles a little is not
  // filed again at all (and so allocates nothing).
  SpatialGrid(float cellSize, float padding, long long maxCellsPerThing, long long maxCellsPerQuery)
      : cellSize_(cellSize), padding_(padding), maxThingCells_(maxCellsPerThing), maxQueryCells_(maxCellsPerQuery) {}

  // Puts `thing` in the cells of its box, or moves it there.
  void Place(T* thing, Placement& p, float minX, float minY, float maxX, float maxY) {
    Placement cells;
    if (!CellRange(minX, minY, maxX, maxY, maxThingCells_, cells)) return PlaceAlways(thing, p);
    if (p.placed && !p.always && p.x0 <= cells.x0 && p.y0 <= cells.y0 && p.x1 >= cells.x1 && p.y1 >= cells.y1) return;
    if (!CellRange(minX - padding_, minY - padding_, maxX + padding_, maxY + padding_, maxThingCells_, cells))
      return PlaceAlways(thing, p);
    Unplace(thing, p);
    for (int y = cells.y0; y <= cells.y1; ++y)
      for (int x = cells.x0; x <= cells.x1; ++x) cells_[Key(x, y)].push_back(thing);
    cells.placed = true;
    cells.stale = p.stale;
    p = cells;
  }

  // Keeps `thing` among those every query returns.
  void PlaceAlways(T* thing, Placement& p) {
    if (p.placed && p.always) return;
    Unplace(thing, p);
    always_.push_back(thing);
    p.placed = p.always = true;
  }

  void Remove(T* thing, Placement& p) {
    if (p.stale) std::erase_if(stale_, [&](const Stale& s) { return s.thing == thing; });
    Unplace(thing, p);
    p = {};
  }

  // Notes that the box of a placed thing changed.
  void MarkStale(T* thing, Placement& p) {
    if (!p.placed || p.stale) return;
    p.stale = true;
    stale_.push_back({thing, &p});
  }

  // Calls refile(thing), which places it again, for every thing marked stale.
  template <class Refile>
  void RefileStale(Refile refile) {
    for (const Stale& s : stale_) {
      s.placement->stale = false;
      refile(s.thing);
    }
    stale_.clear();
  }

  // Appends the things whose cells meet the rectangle, and the always things; a thing in
  // several of those cells is appended once per cell. False when the rectangle spans more
  // cells than a query walks, or when more than `most` would be appended (the caller then
  // takes every thing).
  bool Query(float minX, float minY, float maxX, float maxY, std::vector<T*>& out,
             std::size_t most = ~std::size_t{0}) const {
    Placement cells;
    if (!CellRange(minX, minY, maxX, maxY, maxQueryCells_, cells)) return false;
    const std::size_t start = out.size();
    auto add = [&](const std::vector<T*>& things) {
      if (out.size() - start + things.size() > most) return false;
      out.insert(out.end(), things.begin(), things.end());
      return true;
    };
    for (int y = cells.y0; y <= cells.y1; ++y)
      for (int x = cells.x0; x <= cells.x1; ++x)
        if (auto it = cells_.find(Key(x, y)); it != cells_.end() && !add(it->second)) return false;
    return add(always_);
  }

  // The things whose cells meet the rectangle, each once, in the order of `all` (every thing,
  // as `before` orders them), gathered in `scratch`; or `all` itself when the rectangle spans
  // too many cells or finds more than an eighth of all things: walking all of them, in order
  // already, then costs less than ordering those found.
  template <class Before>
  const std::vector<T*>& Near(float minX, float minY, float maxX, float maxY, const std::vector<T*>& all,
                             std::vector<T*>& scratch, Before before) const {
    scratch.clear();
    if (!Query(minX, minY, maxX, maxY, scratch, all.size() / 8)) return all;
    std::sort(scratch.begin(), scratch.end(), before);
    scratch.erase(std::unique(scratch.begin(), scratch.end()), scratch.end());
    return scratch;
  }

 private:
  struct Stale {
    T* thing;
    Placement* placement;
  };

  static std::uint64_t Key(int x, int y) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32) | static_cast<std::uint32_t>(y);
  }

  static void Erase(std::vector<T*>& list, T* thing) {
    auto it = std::find(list.begin(), list.end(), thing);
    if (it == list.end()) return;
    *it = list.back();
    list.pop_back();
  }

  // Takes the thing out of its cells or the always things; its placement keeps only `stale`.
  void Unplace(T* thing, Placement& p) {
    if (p.placed && p.always) {
      Erase(always_, thing);
    } else if (p.placed) {
      for (int y = p.y0; y <= p.y1; ++y)
        for (int x = p.x0; x <= p.x1; ++x)
          if (auto it = cells_.find(Key(x, y)); it != cells_.end()) Erase(it->second, thing);
    }
    const bool stale = p.stale;
    p = {};
    p.stale = stale;
  }

  // The inclusive cells of a finite rectangle spanning at most `maxCells` of them.
  bool CellRange(float minX, float minY, float maxX, float maxY, long long maxCells, Placement& out) const {
    const double x0 = std::floor(minX / cellSize_), y0 = std::floor(minY / cellSize_);
    const double x1 = std::floor(maxX / cellSize_), y1 = std::floor(maxY / cellSize_);
    constexpr double kLimit = 1 << 30;
    if (!(x0 <= x1 && y0 <= y1 && x0 >= -kLimit && y0 >= -kLimit && x1 <= kLimit && y1 <= kLimit)) return false;
    if ((x1 - x0 + 1) * (y1 - y0 + 1) > static_cast<double>(maxCells)) return false;
    out.x0 = static_cast<int>(x0);
    out.y0 = static_cast<int>(y0);
    out.x1 = static_cast<int>(x1);
    out.y1 = static_cast<int>(y1);
    return true;
  }

  float cellSize_, padding_;
  long long maxThingCells_, maxQueryCells_;
  std::unordered_map<std::uint64_t, std::vector<T*>> cells_;
  std::vector<T*> always_;
  std::vector<Stale> stale_;
};

}  // namespace engine
