#include "engine/render/sprite_outline.h"

#include <algorithm>
#include <cmath>

#include "engine/render/texture.h"

namespace engine {

namespace {

// The opaque pixels of the rectangle as a grid with a transparent border of one pixel.
class AlphaGrid {
 public:
  AlphaGrid(const Texture2D& texture, Rect rect) {
    x0_ = std::clamp(static_cast<int>(rect.x), 0, texture.width());
    y0_ = std::clamp(static_cast<int>(rect.y), 0, texture.height());
    w_ = std::clamp(static_cast<int>(rect.width), 0, texture.width() - x0_);
    h_ = std::clamp(static_cast<int>(rect.height), 0, texture.height() - y0_);
    const auto& pixels = texture.GetPixels32();
    opaque_.assign(static_cast<std::size_t>(w_) * h_, 0);
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x)
        opaque_[y * w_ + x] = pixels[(y0_ + y) * texture.width() + x0_ + x].a >= SpriteOutline::kAlphaThreshold;
  }
  int width() const { return w_; }
  int height() const { return h_; }
  bool Opaque(int x, int y) const { return x >= 0 && y >= 0 && x < w_ && y < h_ && opaque_[y * w_ + x]; }

 private:
  int x0_ = 0, y0_ = 0, w_ = 0, h_ = 0;
  std::vector<unsigned char> opaque_;
};

struct Corner {
  int x, y;
  bool operator==(const Corner&) const = default;
};

// Boundary edges between pixel corners, directed so that the opaque side is on the left.
// Each corner has at most two outgoing edges (two at a corner where only diagonal pixels are opaque).
class EdgeMap {
 public:
  explicit EdgeMap(const AlphaGrid& grid) : stride_(grid.width() + 1), out_((grid.width() + 1) * (grid.height() + 1) * 2, -1) {
    for (int y = 0; y < grid.height(); ++y)
      for (int x = 0; x < grid.width(); ++x) {
        if (!grid.Opaque(x, y)) continue;
        if (!grid.Opaque(x, y - 1)) Add({x, y}, {x + 1, y});
        if (!grid.Opaque(x + 1, y)) Add({x + 1, y}, {x + 1, y + 1});
        if (!grid.Opaque(x, y + 1)) Add({x + 1, y + 1}, {x, y + 1});
        if (!grid.Opaque(x - 1, y)) Add({x, y + 1}, {x, y});
      }
  }

  // Walks every loop once; each loop lists its corners in order.
  std::vector<std::vector<Corner>> Loops() {
    std::vector<std::vector<Corner>> loops;
    for (std::size_t slot = 0; slot < out_.size(); ++slot) {
      if (out_[slot] < 0) continue;
      const int start = static_cast<int>(slot / 2);
      std::vector<Corner> loop;
      int at = start;
      int dx = 0, dy = 0;
      do {
        loop.push_back(ToCorner(at));
        const int next = Take(at, dx, dy);
        if (next < 0) break;
        const Corner a = ToCorner(at), b = ToCorner(next);
        dx = b.x - a.x;
        dy = b.y - a.y;
        at = next;
      } while (at != start);
      loops.push_back(std::move(loop));
    }
    return loops;
  }

 private:
  int Index(Corner c) const { return c.y * stride_ + c.x; }
  Corner ToCorner(int index) const { return {index % stride_, index / stride_}; }
  void Add(Corner from, Corner to) {
    int* slots = &out_[Index(from) * 2];
    (slots[0] < 0 ? slots[0] : slots[1]) = Index(to);
  }
  // Takes an outgoing edge of the corner; of two, the one turning left of the way in, which
  // keeps regions that meet at a corner apart.
  int Take(int at, int dx, int dy) {
    int* slots = &out_[at * 2];
    int pick = slots[0] >= 0 ? 0 : 1;
    if (slots[0] >= 0 && slots[1] >= 0) {
      const Corner a = ToCorner(at), b = ToCorner(slots[1]);
      // The left turn of (dx, dy) is (-dy, dx).
      if (b.x - a.x == -dy && b.y - a.y == dx) pick = 1;
    }
    const int next = slots[pick];
    slots[pick] = -1;
    return next;
  }
  int stride_;
  std::vector<int> out_;
};

double SignedArea(const std::vector<Vector2>& loop) {
  double sum = 0;
  for (std::size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++)
    sum += static_cast<double>(loop[j].x) * loop[i].y - static_cast<double>(loop[i].x) * loop[j].y;
  return sum * 0.5;
}

double DistanceToSegment(Vector2 p, Vector2 a, Vector2 b) {
  const double abx = b.x - a.x, aby = b.y - a.y;
  const double len2 = abx * abx + aby * aby;
  double t = len2 > 0 ? ((p.x - a.x) * abx + (p.y - a.y) * aby) / len2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(p.x - (a.x + t * abx), p.y - (a.y + t * aby));
}

// Keeps points[first] and points[last] and, recursively, the farthest point between them while
// it lies farther than tolerance from their segment.
void SimplifyRange(const std::vector<Vector2>& points, std::size_t first, std::size_t last, float tolerance,
                   std::vector<Vector2>& out) {
  double farthest = -1;
  std::size_t index = first;
  for (std::size_t i = first + 1; i < last; ++i) {
    const double d = DistanceToSegment(points[i], points[first], points[last]);
    if (d > farthest) {
      farthest = d;
      index = i;
    }
  }
  if (farthest > tolerance) {
    SimplifyRange(points, first, index, tolerance, out);
    SimplifyRange(points, index, last, tolerance, out);
  } else {
    out.push_back(points[first]);
  }
}

}  // namespace

std::vector<std::vector<Vector2>> SpriteOutline::TraceExact(const Texture2D& texture, Rect rect) {
  AlphaGrid grid(texture, rect);
  EdgeMap edges(grid);
  std::vector<std::vector<Vector2>> outlines;
  for (const auto& loop : edges.Loops()) {
    std::vector<Vector2> points;
    points.reserve(loop.size());
    for (Corner c : loop) points.push_back({static_cast<float>(c.x), static_cast<float>(c.y)});
    if (points.size() >= 3 && SignedArea(points) > 0) outlines.push_back(std::move(points));
  }
  return outlines;
}

std::vector<Vector2> SpriteOutline::Simplify(const std::vector<Vector2>& loop, float tolerance) {
  if (loop.size() < 4) return loop;
  // Split the loop at its first point and the point farthest from it, and simplify both halves.
  std::size_t far = 0;
  float best = -1;
  for (std::size_t i = 1; i < loop.size(); ++i) {
    const float d = Vector2::Distance(loop[i], loop[0]);
    if (d > best) {
      best = d;
      far = i;
    }
  }
  std::vector<Vector2> closed(loop);
  closed.push_back(loop[0]);
  std::vector<Vector2> out;
  SimplifyRange(closed, 0, far, tolerance, out);
  SimplifyRange(closed, far, closed.size() - 1, tolerance, out);
  return out;
}

std::vector<std::vector<Vector2>> SpriteOutline::Trace(const Texture2D& texture, Rect rect, float tolerancePixels) {
  auto outlines = TraceExact(texture, rect);
  for (auto& loop : outlines) loop = Simplify(loop, std::max(tolerancePixels, 0.0f));
  std::erase_if(outlines, [](const std::vector<Vector2>& loop) { return loop.size() < 3; });
  return outlines;
}

}  // namespace engine
