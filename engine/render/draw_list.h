#pragma once
#include <array>
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/matrix4x4.h"
#include "engine/render/draw_pass.h"
#include "engine/render/vertex.h"

namespace engine {

class Mesh;

// Draws held back instead of issued: while a list captures, every immediate-mode batch
// (GL::End) and every mesh drawn at once (Graphics::DrawMeshNow) is kept in it, pass and
// transform included. Replay issues them into the bound target later. Two lists compare equal
// when replaying either draws the same pixels over the same target: same shaders, colours,
// pixel marks, transforms and vertices, and the same textures (by identity, sampling and
// content version). So a target whose list did not change since it was last drawn still holds
// that picture. Storage is kept from capture to capture: a steady list allocates nothing.
//
//   list.BeginCapture();  ... passes ...  list.EndCapture();
//   if (list != drawn) { bind the target, clear, list.Replay(); std::swap(list, drawn); }
class DrawList {
 public:
  DrawList() = default;
  DrawList(const DrawList&) = delete;
  DrawList& operator=(const DrawList&) = delete;
  DrawList(DrawList&&) noexcept = default;
  DrawList& operator=(DrawList&&) noexcept = default;
  ~DrawList();

  // Empties the list and routes the drawing to it until EndCapture (one list at a time).
  void BeginCapture();
  void EndCapture();
  // Issues the draws, in order, into the bound target (nothing without a context); or only
  // draws [from, to) of them (to past the end: up to the end).
  void Replay() const { Replay(0, draws_.size()); }
  void Replay(std::size_t from, std::size_t to) const;
  void Clear();
  bool empty() const { return draws_.empty(); }
  bool capturing() const { return capturing_; }
  std::size_t size() const { return draws_.size(); }

  bool operator==(const DrawList& other) const;

  // A rectangle of a target's pixels, x0 <= x < x1, y0 <= y < y1, from the bottom left.
  struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    long long area() const { return empty() ? 0 : static_cast<long long>(x1 - x0) * (y1 - y0); }
    bool operator==(const PixelRect&) const = default;
    // The smallest rectangle holding both.
    PixelRect Union(const PixelRect& other) const;
  };
  // A couple of rectangles covering a set of pixels: a rectangle added that touches one held is
  // merged with it; with every place taken it is merged with the one whose merging grows least.
  struct PixelArea {
    static constexpr int kMaxRects = 2;
    std::array<PixelRect, kMaxRects> rects{};
    int count = 0;
    void Add(const PixelRect& r);
    long long area() const;
  };
  // Where replaying this list over a target of width x height pixels can draw other pixels than
  // replaying `drawn`: rectangles round the pixels that the primitives differing between the two
  // could touch, where they were and where they are, a pixel wider on every side. Outside them
  // every pixel gets the same fragments in the same order from both lists, so it ends with the
  // same value. False when the lists are not draw for draw alike in kind (anything may differ
  // then); no rectangle when they are equal.
  bool ChangedArea(const DrawList& drawn, int width, int height, PixelArea& area) const;
  // Replay for a target of width x height pixels held to `rect` by a scissor: of each draw only
  // the primitives that can touch the rectangle (their pixels as ChangedArea bounds them), in
  // their order; a draw left with none is not issued. Within the rectangle every pixel gets the
  // fragments Replay would give it, in the same order: what is left out lands outside. The
  // draws before `from` are left out too.
  void ReplayWithin(const PixelRect& rect, int width, int height, std::size_t from = 0) const;
  // Whether the first `count` draws of the two lists (both have that many) draw alike, as
  // operator== tells of whole lists.
  bool SameHead(const DrawList& other, std::size_t count) const;
  // The pixels of a target of width x height that the first `count` draws cover, counted as
  // the sum of their primitives' rectangles (ChangedArea's, held to the target): what replaying
  // them costs the rasteriser, roughly and from above.
  long long HeadCover(std::size_t count, int width, int height) const;

  // Engine-internal: the immediate mode hands over what it would have drawn.
  void AddBatch(const PassState& pass, const Matrix4x4& mvp, int mode, const Vertex* vertices, std::size_t count);
  void AddMesh(const PassState& pass, const Matrix4x4& mvp, const Mesh& mesh);

 private:
  // What of a texture decides the pixels sampled from it.
  struct TextureKey {
    int id = 0;  // none, or destroyed: samples as white
    unsigned version = 0;
    int filter = 0, wrap = 0;
    bool operator==(const TextureKey&) const = default;
  };
  struct Draw {
    PassState pass;
    TextureKey texture;
    Matrix4x4 mvp;
    int mode = 0;
    std::size_t first = 0, count = 0;
  };
  static TextureKey KeyOf(const Texture* texture);
  static bool SameDraw(const Draw& a, const Draw& b);
  // The pixels that vertices [first, first + count) of draw can touch, a pixel wider.
  PixelRect Bounds(const Draw& draw, std::size_t first, std::size_t count, int width, int height) const;
  Draw& Open(const PassState& pass, const Matrix4x4& mvp, int mode);

  std::vector<Draw> draws_;
  std::vector<Vertex> vertices_;
  mutable std::vector<Vertex> within_;  // ReplayWithin's vertices of one draw, kept between calls
  bool capturing_ = false;
};

}  // namespace engine
