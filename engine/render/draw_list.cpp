/*
 * Records draws as entries that point by offset and count into one shared vertex array, and plays
 * them back through draw::Stream. BeginCapture routes the immediate mode here, so batches and
 * meshes arrive through AddBatch and AddMesh until EndCapture. Two lists are compared draw by draw
 * to tell whether a picture is still current; ChangedArea narrows a difference to pixel rectangles
 * that ReplayWithin can redraw. Entries and vertices are appended and cleared together, which
 * keeps the offsets valid.
 */
#include "engine/render/draw_list.h"

#include <algorithm>
#include <cmath>

#include "engine/render/gl.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"

namespace engine {

DrawList::~DrawList() {
  if (capturing_) EndCapture();
}

void DrawList::BeginCapture() {
  Clear();
  capturing_ = true;
  GL::SetCapture(this);
}

// GL::End has to run while the capture is still set: the batch it closes goes wherever SetCapture
// points, so in the other order it would be drawn into the target.
void DrawList::EndCapture() {
  if (!capturing_) return;
  GL::End();  // a batch left open belongs to this list
  capturing_ = false;
  GL::SetCapture(nullptr);
}

void DrawList::Clear() {
  draws_.clear();  // the textures held are let go; the storage stays
  vertices_.clear();
}

// A missing texture and a destroyed one both give the default key, so they compare equal;
// draw::Apply binds the white texture for either.
DrawList::TextureKey DrawList::KeyOf(const Texture* texture) {
  if (!texture || texture->destroyed()) return {};
  return {texture->GetInstanceID(), texture->contentVersion(), static_cast<int>(texture->filterMode),
          static_cast<int>(texture->wrapMode)};
}

// Call this before appending the draw's vertices, since first is taken from the current end of the
// array. The count stays 0 until the caller sets it, and the reference holds only until the next
// entry is added.
DrawList::Draw& DrawList::Open(const PassState& pass, const Matrix4x4& mvp, int mode) {
  Draw& draw = draws_.emplace_back();
  draw.pass = pass;
  draw.pass.material = nullptr;  // the material may change or go; the pass holds its values
  draw.texture = KeyOf(pass.mainTexture.get());
  draw.mvp = mvp;
  draw.mode = mode;
  draw.first = vertices_.size();
  return draw;
}

void DrawList::AddBatch(const PassState& pass, const Matrix4x4& mvp, int mode, const Vertex* vertices,
                        std::size_t count) {
  if (count == 0) return;
  Draw& draw = Open(pass, mvp, mode);
  vertices_.insert(vertices_.end(), vertices, vertices + count);
  draw.count = count;
}

void DrawList::AddMesh(const PassState& pass, const Matrix4x4& mvp, const Mesh& mesh) {
  // The mesh's triangles as they stand now: a mesh rewritten after this draw (a shared quad
  // given new coordinates) must not change what this list draws.
  const auto& positions = mesh.vertices();
  const auto& uv = mesh.uv();
  const auto& colors = mesh.colors();
  const auto& triangles = mesh.triangles();
  if (triangles.empty()) return;
  Draw& draw = Open(pass, mvp, GL::TRIANGLES);
  // Indices are unrolled into plain vertices: a quad of 4 vertices and 6 indices is stored as 6.
  // Texture coordinates and colours may be shorter than the positions and fall back to zero and
  // white, but an index must lie within the positions.
  for (int i : triangles) {
    const auto v = static_cast<std::size_t>(i);
    const Vector2 t = v < uv.size() ? uv[v] : Vector2{};
    vertices_.push_back({positions[v], {t.x, t.y, 0}, v < colors.size() ? colors[v] : Color::white()});
  }
  draw.count = triangles.size();
}

void DrawList::Replay(std::size_t from, std::size_t to) const {
  for (std::size_t i = from; i < std::min(to, draws_.size()); ++i) {
    const Draw& draw = draws_[i];
    draw::Stream(draw.pass, draw.mvp, draw.mode, vertices_.data() + draw.first, draw.count);
  }
}

// Compares state and vertex count, but neither the vertices nor where they start, so callers check
// those themselves. The texture goes by its key, because the same object may have new content.
bool DrawList::SameDraw(const Draw& a, const Draw& b) {
  return a.mode == b.mode && a.count == b.count && a.pass.shader == b.pass.shader && a.texture == b.texture &&
         a.pass.color == b.pass.color && a.pass.tint == b.pass.tint && a.pass.marks == b.pass.marks && a.mvp == b.mvp;
}

bool DrawList::operator==(const DrawList& other) const {
  return draws_.size() == other.draws_.size() && vertices_.size() == other.vertices_.size() &&
         SameHead(other, draws_.size());
}

bool DrawList::SameHead(const DrawList& other, std::size_t count) const {
  if (draws_.size() < count || other.draws_.size() < count) return false;
  for (std::size_t i = 0; i < count; ++i)
    if (!SameDraw(draws_[i], other.draws_[i]) || draws_[i].first != other.draws_[i].first) return false;
  // Both heads start at the first vertex and, draw for draw alike, end at the same one.
  const std::size_t vertices = count == 0 ? 0 : draws_[count - 1].first + draws_[count - 1].count;
  // Draws of 4 and then 6 vertices start at 0 and 4, so a head of two compares 4 + 6 = 10
  // vertices.
  return std::equal(vertices_.begin(), vertices_.begin() + static_cast<std::ptrdiff_t>(vertices),
                    other.vertices_.begin());
}

namespace {
// Vertices a primitive of the mode takes (an incomplete last one is not drawn).
std::size_t PrimitiveSize(int mode) {
  switch (mode) {
    case GL::TRIANGLES:
      return 3;
    case GL::QUADS:
      return 4;
    case GL::LINES:
      return 2;
    default:
      // Zero means the draw cannot be split into primitives; callers then treat it as a whole or
      // give up.
      return 0;
  }
}
}  // namespace

DrawList::PixelRect DrawList::PixelRect::Union(const PixelRect& other) const {
  // An empty rectangle must not take part in the min and max: {0, 0, 0, 0} joined with {10, 10,
  // 12, 12} would stretch it to the origin.
  if (other.empty()) return *this;
  if (empty()) return other;
  return {std::min(x0, other.x0), std::min(y0, other.y0), std::max(x1, other.x1), std::max(y1, other.y1)};
}

void DrawList::PixelArea::Add(const PixelRect& r) {
  if (r.empty()) return;
  PixelRect merged = r;
  const auto touch = [](const PixelRect& a, const PixelRect& b) {
    // The comparisons include equality, so rectangles that merely share an edge are merged too.
    return a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1;
  };
  // Whatever the new rectangle touches is taken into it, again as it grows.
  for (int i = 0; i < count;)
    if (touch(rects[i], merged)) {
      merged = merged.Union(rects[i]);
      rects[i] = rects[--count];
      // The grown rectangle may now reach one that was already passed over, so the scan starts
      // again. It ends because each merge removes a held rectangle.
      i = 0;
    } else {
      ++i;
    }
  if (count == kMaxRects) {
    int best = 0;
    long long growth = 0;
    for (int i = 0; i < count; ++i) {
      // Holding {0, 0, 10, 10} and {100, 0, 110, 10}, a new {20, 0, 30, 10} would grow the first
      // by 300 - 100 = 200 and the second by 900 - 100 = 800, so it joins the first.
      const long long g = merged.Union(rects[i]).area() - rects[i].area();
      if (i == 0 || g < growth) best = i, growth = g;
    }
    const PixelRect joined = merged.Union(rects[best]);
    rects[best] = rects[--count];
    // The joined rectangle may touch the one that remains, so it goes through the merging again. A
    // place is free by now, so this does not recurse further.
    return Add(joined);
  }
  rects[count++] = merged;
}

long long DrawList::PixelArea::area() const {
  // Add leaves the held rectangles apart from one another, so the sum counts no pixel twice.
  long long sum = 0;
  for (int i = 0; i < count; ++i) sum += rects[i].area();
  return sum;
}

DrawList::PixelRect DrawList::Bounds(const Draw& draw, std::size_t first, std::size_t count, int width,
                                     int height) const {
  const PixelRect whole{0, 0, width, height};
  float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
  const Matrix4x4& m = draw.mvp;
  for (std::size_t i = first; i < first + count; ++i) {
    const Vector3 p = vertices_[draw.first + i].position;
    // Only x, y and w of the clip position are worked out; depth has no say in which pixels are
    // bounded.
    const float w = m(3, 0) * p.x + m(3, 1) * p.y + m(3, 2) * p.z + m(3, 3);
    const float x = (m(0, 0) * p.x + m(0, 1) * p.y + m(0, 2) * p.z + m(0, 3)) / w;
    const float y = (m(1, 0) * p.x + m(1, 1) * p.y + m(1, 2) * p.z + m(1, 3)) / w;
    // Behind the eye, at infinity or not a number, a vertex has no place: anywhere may change.
    if (!(w > 0) || !std::isfinite(x) || !std::isfinite(y)) return whole;
    x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
  }
  // With no vertices the limits are still inverted, which gives an empty rectangle.
  if (x0 > x1) return {};
  // From normalised device coordinates to pixels, rounded outwards and a pixel wider (lines,
  // and the rasteriser's own rounding), then held to the target.
  const auto edge = [](float ndc, int size, float outwards) {
    const float v = std::floor((ndc * 0.5f + 0.5f) * static_cast<float>(size)) + outwards;
    // Clamping comes before the cast so that a huge value still fits an int. On 100 pixels, -0.5
    // to 0.5 gives 25 - 1 = 24 and 75 + 2 = 77; a shape wholly to the right gets 100 for both
    // edges and so is empty.
    return static_cast<int>(std::clamp(v, 0.0f, static_cast<float>(size)));
  };
  return {edge(x0, width, -1), edge(y0, height, -1), edge(x1, width, 2), edge(y1, height, 2)};
}

// Use the area only when this returns true: on false it may hold just the rectangles gathered
// before the mismatch.
bool DrawList::ChangedArea(const DrawList& drawn, int width, int height, PixelArea& area) const {
  area = {};
  if (draws_.size() != drawn.draws_.size()) return false;
  for (std::size_t i = 0; i < draws_.size(); ++i) {
    const Draw& now = draws_[i];
    const Draw& before = drawn.draws_[i];
    if (now.mode != before.mode) return false;
    const Vertex* a = vertices_.data() + now.first;
    const Vertex* b = drawn.vertices_.data() + before.first;
    if (!SameDraw(now, before)) {
      // Both places count: the old pixels have to be uncovered and the new ones drawn.
      area.Add(Bounds(now, 0, now.count, width, height).Union(drawn.Bounds(before, 0, before.count, width, height)));
      continue;
    }
    // Alike but maybe for some vertices: only the primitives that changed count.
    const std::size_t size = PrimitiveSize(now.mode);
    if (size == 0) return false;
    // SameDraw has made the counts equal, so the same range is valid in both lists. A trailing
    // incomplete primitive is skipped, as Stream drops it as well.
    for (std::size_t p = 0; p + size <= now.count; p += size)
      if (!std::equal(a + p, a + p + size, b + p))
        area.Add(Bounds(now, p, size, width, height).Union(drawn.Bounds(before, p, size, width, height)));
  }
  return true;
}

// Overlapping primitives are counted again each time, so the result can exceed the size of the
// target.
long long DrawList::HeadCover(std::size_t count, int width, int height) const {
  long long cover = 0;
  for (std::size_t i = 0; i < std::min(count, draws_.size()); ++i) {
    const Draw& draw = draws_[i];
    const std::size_t size = PrimitiveSize(draw.mode);
    if (size == 0) {
      cover += Bounds(draw, 0, draw.count, width, height).area();
      continue;
    }
    for (std::size_t p = 0; p + size <= draw.count; p += size) cover += Bounds(draw, p, size, width, height).area();
  }
  return cover;
}

void DrawList::ReplayWithin(const PixelRect& rect, int width, int height, std::size_t from) const {
  const auto meets = [&rect](const PixelRect& r) {
    // Strict comparisons here, unlike when merging: the upper edges are exclusive, so rectangles
    // sharing just an edge have no pixel in common.
    return !r.empty() && r.x0 < rect.x1 && rect.x0 < r.x1 && r.y0 < rect.y1 && rect.y0 < r.y1;
  };
  for (std::size_t i = from; i < draws_.size(); ++i) {
    const Draw& draw = draws_[i];
    const std::size_t size = PrimitiveSize(draw.mode);
    const Vertex* vertices = vertices_.data() + draw.first;
    // A draw of a single primitive is streamed straight from the list, without a copy. One of
    // unknown primitive size is issued whole, since nothing smaller can be tested.
    if (size == 0 || size == draw.count) {
      if (size == 0 || meets(Bounds(draw, 0, draw.count, width, height)))
        draw::Stream(draw.pass, draw.mvp, draw.mode, vertices, draw.count);
      continue;
    }
    // The primitives kept are gathered so that the draw still goes out in one call. They may reach
    // beyond the rectangle, and the scissor the caller has set cuts them there.
    within_.clear();
    for (std::size_t p = 0; p + size <= draw.count; p += size)
      if (meets(Bounds(draw, p, size, width, height))) within_.insert(within_.end(), vertices + p, vertices + p + size);
    if (!within_.empty()) draw::Stream(draw.pass, draw.mvp, draw.mode, within_.data(), within_.size());
  }
}

}  // namespace engine
