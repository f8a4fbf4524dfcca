/*
 * Builds the outline of touching polygons by cancelling edges that run in opposite directions.
 * Polygons are snapped to integer points, wound counter-clockwise and split into edges keyed by
 * the line they lie on. Sorting brings the edges of one line together, and a sweep along it keeps
 * only the stretches that do not cancel. Those are chained into loops, freed of straight corners
 * and scaled back. Snapping has to come first, because matching lines and points relies on exact
 * integer equality.
 */
#include "engine/tilemap/outline_merge.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <tuple>

namespace engine {

namespace {

struct Point {
  long long x, y;
  bool operator==(const Point&) const = default;
  // Orders by x, then y; Chain sorts and searches edge starts with it.
  auto operator<=>(const Point&) const = default;
};

// One polygon edge on its line: the line's canonical direction (ux, uy) and offset c, the
// edge's span [lo, hi] along the direction and whether it runs along it (+1) or against (−1).
struct LineEdge {
  long long ux, uy, c;
  long long lo, hi;
  // The end points at lo and hi, kept so that the sweep can emit them without solving back from
  // line coordinates.
  Point pLo, pHi;
  int sign;
};

struct Edge {
  Point from, to;
};

// Positive for a counter-clockwise loop: the unit square gives 2.
long long TwiceArea(const std::vector<Point>& loop) {
  long long a = 0;
  for (std::size_t i = 0, n = loop.size(); i < n; ++i) {
    const Point &p = loop[i], &q = loop[(i + 1) % n];
    a += p.x * q.y - q.x * p.y;
  }
  return a;
}

std::vector<Point> Snap(const std::vector<Vector2>& polygon, float quantum) {
  std::vector<Point> loop;
  for (Vector2 v : polygon) {
    // One non-finite coordinate discards the whole polygon, since AddEdges skips an empty loop.
    if (!std::isfinite(v.x) || !std::isfinite(v.y)) return {};
    Point p{std::llround(static_cast<double>(v.x) / quantum), std::llround(static_cast<double>(v.y) / quantum)};
    // Neighbouring points that snap together become one; a zero-length edge would make the gcd in
    // AddEdges 0 and divide by it.
    if (loop.empty() || !(loop.back() == p)) loop.push_back(p);
  }
  while (loop.size() > 1 && loop.front() == loop.back()) loop.pop_back();
  return loop;
}

void AddEdges(std::vector<Point> loop, std::vector<LineEdge>& out) {
  if (loop.size() < 3) return;
  long long area = TwiceArea(loop);
  if (area == 0) return;
  // With every polygon wound the same way, a border shared by two neighbours is walked once in
  // each direction, which is what lets it cancel.
  if (area < 0) std::reverse(loop.begin(), loop.end());
  for (std::size_t i = 0, n = loop.size(); i < n; ++i) {
    Point a = loop[i], b = loop[(i + 1) % n];
    long long dx = b.x - a.x, dy = b.y - a.y;
    long long g = std::gcd(dx < 0 ? -dx : dx, dy < 0 ? -dy : dy);
    // Edge (4, 2) reduces to (2, 1), and (−4, −2) to the same direction with sign −1, so both can
    // share a line.
    long long ux = dx / g, uy = dy / g;
    int sign = 1;
    if (ux < 0 || (ux == 0 && uy < 0)) {
      ux = -ux;
      uy = -uy;
      sign = -1;
    }
    // Dot products with the direction: not true lengths, but they order points along the line
    // exactly.
    long long ta = ux * a.x + uy * a.y, tb = ux * b.x + uy * b.y;
    if (sign < 0) {
      std::swap(ta, tb);
      std::swap(a, b);
    }
    // The offset ux·y − uy·x is the same for every point of a line; for direction (1, 0) it is
    // simply y.
    out.push_back({ux, uy, ux * a.y - uy * a.x, ta, tb, a, b, sign});
  }
}

// The edges of one line whose cover by the polygons does not cancel out, merged into runs.
void CancelOnLine(const LineEdge* first, const LineEdge* last, std::vector<Edge>& out,
                  std::vector<std::tuple<long long, int, Point>>& events) {
  events.clear();
  for (const LineEdge* e = first; e != last; ++e) {
    events.emplace_back(e->lo, e->sign, e->pLo);
    events.emplace_back(e->hi, -e->sign, e->pHi);
  }
  // Order among equal positions does not matter, because the sweep adds up all events at one
  // position before it looks at the sum.
  std::sort(events.begin(), events.end(),
            [](const auto& a, const auto& b) { return std::get<0>(a) < std::get<0>(b); });
  // A forward edge over 0–4 and a backward one over 2–6 give net +1, 0 and −1 on 0–2, 2–4 and 4–6,
  // so edges 0→2 and 6→4 remain.
  int net = 0;
  Point runStart{};
  int runSign = 0;
  for (std::size_t i = 0; i < events.size();) {
    long long t = std::get<0>(events[i]);
    Point p = std::get<2>(events[i]);
    for (; i < events.size() && std::get<0>(events[i]) == t; ++i) net += std::get<1>(events[i]);
    int sign = (net > 0) - (net < 0);
    // An unchanged sign continues the run, which joins edges that meet end to end.
    if (sign == runSign) continue;
    if (runSign > 0) out.push_back({runStart, p});
    if (runSign < 0) out.push_back({p, runStart});
    runStart = p;
    runSign = sign;
  }
}

// Chains directed edges into closed loops; at a vertex with several ways on, the sharpest
// left turn keeps regions that touch at a corner apart.
std::vector<std::vector<Point>> Chain(std::vector<Edge>& edges) {
  // Sorted by start point so that the binary search below finds all edges leaving a vertex side by
  // side.
  std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.from < b.from; });
  std::vector<bool> used(edges.size(), false);
  std::vector<std::vector<Point>> loops;
  for (std::size_t start = 0; start < edges.size(); ++start) {
    if (used[start]) continue;
    std::vector<Point> loop;
    std::size_t cur = start;
    used[cur] = true;
    while (true) {
      loop.push_back(edges[cur].from);
      Point at = edges[cur].to;
      if (at == edges[start].from) break;
      double dx = static_cast<double>(at.x - edges[cur].from.x), dy = static_cast<double>(at.y - edges[cur].from.y);
      auto it = std::lower_bound(edges.begin(), edges.end(), at, [](const Edge& e, Point p) { return e.from < p; });
      std::size_t best = edges.size();
      // Below any angle atan2 returns, so the first unused edge is always taken.
      double bestTurn = -10;
      for (; it != edges.end() && it->from == at; ++it) {
        std::size_t k = static_cast<std::size_t>(it - edges.begin());
        if (used[k]) continue;
        double ex = static_cast<double>(it->to.x - at.x), ey = static_cast<double>(it->to.y - at.y);
        // Signed angle from the incoming to the outgoing direction: a left turn is positive,
        // straight on is 0, a right turn is negative.
        double turn = std::atan2(dx * ey - dy * ex, dx * ex + dy * ey);
        if (turn > bestTurn) {
          bestTurn = turn;
          best = k;
        }
      }
      if (best == edges.size()) break;  // an open chain (overlapping input): keep what closes
      used[best] = true;
      cur = best;
    }
    if (loop.size() >= 3) loops.push_back(std::move(loop));
  }
  return loops;
}

// Drops corners that lie on a straight run (possible where a loop starts mid-run).
void DropStraightCorners(std::vector<Point>& loop) {
  // Erasing shifts the next corner into slot i, which the loop then steps past, so passes repeat
  // until one removes nothing.
  for (bool changed = true; changed && loop.size() >= 3;) {
    changed = false;
    for (std::size_t i = 0; i < loop.size() && loop.size() >= 3; ++i) {
      const Point &a = loop[(i + loop.size() - 1) % loop.size()], &b = loop[i], &c = loop[(i + 1) % loop.size()];
      long long cross = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
      long long dot = (b.x - a.x) * (c.x - b.x) + (b.y - a.y) * (c.y - b.y);
      // The dot test limits removal to corners where the path goes straight on; a reversal also
      // has cross 0 but is kept.
      if (cross == 0 && dot > 0) {
        loop.erase(loop.begin() + static_cast<long>(i));
        changed = true;
      }
    }
  }
}

}  // namespace

std::vector<std::vector<Vector2>> MergeOutlines(const std::vector<std::vector<Vector2>>& polygons, float quantum) {
  // Written as a negation so that NaN falls back to the default too.
  if (!(quantum > 0)) quantum = 1.0f / 4096.0f;
  std::vector<LineEdge> lineEdges;
  for (const auto& polygon : polygons) AddEdges(Snap(polygon, quantum), lineEdges);
  std::sort(lineEdges.begin(), lineEdges.end(), [](const LineEdge& a, const LineEdge& b) {
    return std::tie(a.ux, a.uy, a.c) < std::tie(b.ux, b.uy, b.c);
  });
  std::vector<Edge> edges;
  std::vector<std::tuple<long long, int, Point>> events;
  // Each turn handles the group i to j of edges with equal direction and offset; the events buffer
  // is reused between groups.
  for (std::size_t i = 0; i < lineEdges.size();) {
    std::size_t j = i;
    while (j < lineEdges.size() && lineEdges[j].ux == lineEdges[i].ux && lineEdges[j].uy == lineEdges[i].uy &&
           lineEdges[j].c == lineEdges[i].c)
      ++j;
    CancelOnLine(lineEdges.data() + i, lineEdges.data() + j, edges, events);
    i = j;
  }
  std::vector<std::vector<Vector2>> out;
  for (auto& loop : Chain(edges)) {
    DropStraightCorners(loop);
    if (loop.size() < 3) continue;
    std::vector<Vector2> points;
    points.reserve(loop.size());
    for (Point p : loop)
      points.push_back({static_cast<float>(static_cast<double>(p.x) * quantum),
                        static_cast<float>(static_cast<double>(p.y) * quantum)});
    out.push_back(std::move(points));
  }
  return out;
}

}  // namespace engine
