/*
 * Turns the visible cells of a Tilemap into textured quads for the render queue. Submit narrows
 * the map to a cell range, gathers the renderers that can hide cells, then walks the range up to
 * twice: a scanning walk that only judges opacity and picks the material, and a walk that adds the
 * quads. Both walks go through SubmitCell, so they skip the same cells. What one submission shares
 * travels in Pass, while covers_ is refilled by FindCovers and must be current before the first
 * walk. Reach and sprite opacity are cached between frames.
 */
#include "engine/tilemap/tilemap_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/render_queue.h"
#include "engine/render/shader.h"
#include "engine/render/sorting_layer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "engine/tilemap/tilemap.h"

namespace engine {

struct TilemapRenderer::Pass {
  RenderQueue& queue;
  const Tilemap& map;
  CellLayout layout;
  Matrix4x4 model;
  Vector3 tileAnchor;
  Color color;
  // Scratch reused from cell to cell; SubmitCell resets the fields it reads before each use.
  TileData data;
  const Material* material;  // what the cells are drawn with
  bool scanning = false;     // only finding out whether every cell drawn is opaque
  bool opaque = true;
};

// Sharing the one default material lets FindCovers and Submit recognise it by comparing pointers.
TilemapRenderer::TilemapRenderer() { sharedMaterial = SpriteRenderer::DefaultMaterial(); }

int TilemapRenderer::Reach(const Tilemap& map) const {
  if (reachVersion_ == map.version()) return reachCells_;
  CellLayout layout = map.cellLayout();
  // The shortest local step from one cell to the next (half a cell along an isometric axis).
  float step = std::min(layout.cellSize.x, layout.cellSize.y);
  if (layout.layout == GridLayout::Isometric) step *= 0.5f;
  // Keeps the division below defined when a cell has no width or height.
  if (!(step > 0)) step = 1;
  float reach = 0;
  TileData data;
  // Walks the palette, not the cells, so the cost follows the number of distinct tiles. Entry 0 is
  // the empty cell.
  for (std::uint32_t i = 1; i < map.paletteSize(); ++i) {
    const auto& tile = map.PaletteTile(i);
    if (!tile) continue;
    data = TileData{};
    tile->GetTileData(map.origin(), map, data);
    if (!data.sprite) continue;
    Bounds b = data.sprite->bounds();
    Vector3 lo = b.min(), hi = b.max();
    // One radius serves both axes because a cell may mirror or transpose its sprite, which can
    // turn any side toward any direction. A sprite reaching 2.5 units upward with a step of 1 and
    // a centred anchor gives 3 cells.
    reach = std::max({reach, std::fabs(lo.x), std::fabs(lo.y), std::fabs(hi.x), std::fabs(hi.y)});
  }
  // An anchor outside the cell carries the sprite that much farther.
  Vector3 anchor = map.tileAnchor();
  float anchorCells = std::max(std::fabs(anchor.x - 0.5f), std::fabs(anchor.y - 0.5f));
  // Cap the margin so that an odd sprite cannot make every frame walk a huge map.
  reachCells_ = static_cast<int>(std::min(64.0f, std::ceil(reach / step + anchorCells)));
  reachVersion_ = map.version();
  return reachCells_;
}

Bounds TilemapRenderer::bounds() const {
  Tilemap* map = GetComponent<Tilemap>();
  // An empty map has no area, so it reports a zero-size box at the object's position.
  if (!map || map->GetUsedTilesCount() == 0) return Bounds(transform()->position(), {});
  BoundsInt cells = map->cellBounds();
  CellLayout layout = map->cellLayout();
  float r = static_cast<float>(Reach(*map));
  Vector2 lo, hi;
  bool first = true;
  for (int corner = 0; corner < 4; ++corner) {
    // Bit 0 of corner picks the x side and bit 1 the y side. All four are needed because an
    // isometric layout turns the cell rectangle into a diamond, whose extremes lie on different
    // corners. The maxima are exclusive, so they already name the far edge of the last cell.
    Vector3 p{corner & 1 ? cells.xMax() + r : cells.xMin() - r, corner & 2 ? cells.yMax() + r : cells.yMin() - r, 0};
    Vector2 q = static_cast<Vector2>(layout.CellToLocalInterpolated(p));
    lo = first ? q : Vector2{std::min(lo.x, q.x), std::min(lo.y, q.y)};
    hi = first ? q : Vector2{std::max(hi.x, q.x), std::max(hi.y, q.y)};
    first = false;
  }
  // Ordered with min and max below, since a negative cell size in z would put the last layer lower
  // than the first.
  float z0 = layout.CellToLocal({0, 0, cells.zMin()}).z, z1 = layout.CellToLocal({0, 0, cells.zMax()}).z;
  Bounds local;
  local.SetMinMax({lo.x, lo.y, std::min(z0, z1)}, {hi.x, hi.y, std::max(z0, z1)});
  return WorldBounds(local);
}

TilemapRenderer::CellRange TilemapRenderer::VisibleCells(const Tilemap& map) const {
  BoundsInt b = map.cellBounds();
  // CellRange is inclusive while the bounds' maxima are exclusive, hence the −1.
  CellRange all{b.xMin(), b.xMax() - 1, b.yMin(), b.yMax() - 1};
  Camera* camera = Camera::current();
  if (!camera) return all;
  // The view's corners, carried along the view direction onto the map's plane (local z = 0).
  Matrix4x4 toLocal = transform()->worldToLocalMatrix();
  Vector3 direction = toLocal.MultiplyVector(camera->transform()->rotation() * Vector3{0, 0, 1});
  // The projection below divides by direction.z, which would throw the corners far away when it is
  // close to zero.
  if (std::fabs(direction.z) < 1e-4f) return all;  // the map is seen edge-on
  CellLayout layout = map.cellLayout();
  float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  for (int corner = 0; corner < 4; ++corner) {
    Vector3 p = toLocal.MultiplyPoint3x4(camera->ViewportToWorldPoint(
        {static_cast<float>(corner & 1), static_cast<float>((corner >> 1) & 1), 0}));
    // Brings p.z to 0: with p.z = -10 and direction.z = 1 the ratio is -10, so the point moves 10
    // units forward along the view.
    p -= direction * (p.z / direction.z);
    Vector3 c = layout.LocalToCellInterpolated(p);
    // Corner 0 replaces the starting zeros, so cell 0 does not slip into the range by itself.
    x0 = corner ? std::min(x0, c.x) : c.x;
    x1 = corner ? std::max(x1, c.x) : c.x;
    y0 = corner ? std::min(y0, c.y) : c.y;
    y1 = corner ? std::max(y1, c.y) : c.y;
  }
  // Converting an infinite or NaN value to int is undefined, so such a view falls back to the
  // whole map.
  if (!std::isfinite(x0) || !std::isfinite(x1) || !std::isfinite(y0) || !std::isfinite(y1)) return all;
  int r = Reach(map) + 1;
  auto clampTo = [](float v, int lo, int hi) {
    return static_cast<int>(std::clamp(std::floor(v), static_cast<float>(lo), static_cast<float>(hi)));
  };
  // Each end may be clamped one cell past the opposite edge, so a view beside the map yields an
  // empty range. With cells 0 to 9, a view over 20 to 30 and r = 2, x0 becomes 10 and x1 becomes
  // 9, which Submit takes as nothing to draw.
  return {clampTo(x0 - r, all.x0, all.x1 + 1), clampTo(x1 + r, all.x0 - 1, all.x1),
          clampTo(y0 - r, all.y0, all.y1 + 1), clampTo(y1 + r, all.y0 - 1, all.y1)};
}

namespace {

// The rectangle about its anchor that a cell's sprite covers, flipped as the cell shows it.
void FlippedRect(const Sprite& sprite, std::uint8_t flags, Vector2& lo, Vector2& hi) {
  const Bounds local = sprite.bounds();
  const Vector2 a = TileFlip::Apply({local.min().x, local.min().y}, flags);
  const Vector2 b = TileFlip::Apply({local.max().x, local.max().y}, flags);
  // A flip can swap which corner is lower, so the two are sorted again per axis. A rectangle from
  // (-0.5, 0) to (0.5, 2) under FlipY becomes (-0.5, -2) to (0.5, 0).
  lo = {std::min(a.x, b.x), std::min(a.y, b.y)};
  hi = {std::max(a.x, b.x), std::max(a.y, b.y)};
}

// Whether `later` is drawn after `earlier` in every camera's queue (sorting layer, then order).
bool DrawnAfter(const Renderer& later, const Renderer& earlier) {
  const int a = SortingLayers::GetLayerValueFromID(later.sortingLayerID());
  const int b = SortingLayers::GetLayerValueFromID(earlier.sortingLayerID());
  // Equal layer and order return false: a tie does not prove which one draws last.
  return a != b ? a > b : later.sortingOrder > earlier.sortingOrder;
}

}  // namespace

void TilemapRenderer::FindCovers(const Tilemap& map) {
  covers_.clear();
  // Covering is judged for the default material alone, and it must be fully opaque; otherwise
  // covers_ stays empty and no cell is hidden.
  if (coveredBy.empty() || sharedMaterial != SpriteRenderer::DefaultMaterial() || sharedMaterial->color().a != 1.0f)
    return;
  const Camera* camera = Camera::current();
  const Matrix4x4 model = transform()->localToWorldMatrix();
  for (const Ref<TilemapRenderer>& handle : coveredBy) {
    const TilemapRenderer* cover = handle.get();
    if (!cover || cover == this || !cover->isActiveAndEnabled() || cover->sharedMaterial != sharedMaterial) continue;
    // A cover this camera does not draw would leave a hole where the cell was skipped. The mask
    // with 31 keeps the shift within the bits of an int.
    if (camera && (!(camera->cullingMask & (1 << (cover->gameObject()->layer & 31))) ||
                   (cover->exclusiveCamera.get() && cover->exclusiveCamera.get() != camera)))
      continue;
    const Tilemap* over = cover->GetComponent<Tilemap>();
    if (!over || over->color().a != 1.0f || !DrawnAfter(*cover, *this)) continue;
    // With identical matrices, rectangles of both maps can be compared in local space. A cover
    // reading this very map is refused, as its cells would hide themselves.
    if (!(cover->transform()->localToWorldMatrix() == model) || over == &map) continue;
    // These are plain pointers, meant to be read during the current submission; the next
    // FindCovers clears them.
    covers_.push_back(cover);
  }
}

// The sprite must have a texture, which both callers check first. The verdict is kept per palette
// index and measured again when the sprite or its picture version differs, because an entry may
// come to show another sprite.
bool TilemapRenderer::OpaqueSprite(std::uint32_t index, const Sprite& sprite) const {
  const Texture2D* texture = sprite.texture().get();
  if (opacity_.size() <= index) opacity_.resize(index + 1);
  Opacity& known = opacity_[index];
  if (known.sprite == sprite.GetInstanceID() && known.picture == texture->pictureVersion()) return known.opaque;
  // A filtered texture mixes in the texels around the rectangle: only point sampling is judged.
  const Rect r = sprite.rect();
  // The rectangle is rounded outward so that partly used texels count too: x = 1.5 with width 4
  // tests columns from 1 up to 6.
  const bool opaque = texture->filterMode == FilterMode::Point &&
                      texture->Opaque(static_cast<int>(std::floor(r.x)), static_cast<int>(std::floor(r.y)),
                                      static_cast<int>(std::ceil(r.x + r.width)),
                                      static_cast<int>(std::ceil(r.y + r.height)));
  known = {sprite.GetInstanceID(), texture->pictureVersion(), opaque};
  return opaque;
}

bool TilemapRenderer::Covers(const Tilemap& map, Vector3Int cell, Vector3 anchor, Vector2 lo, Vector2 hi) const {
  // StorageOffset does no range check, so the bounds test must come first; the covering map may be
  // smaller than the covered one.
  if (!map.cellBounds().Contains(cell)) return false;
  const std::size_t offset = map.StorageOffset(cell);
  const std::uint32_t index = map.cellIndices()[offset];
  // The rectangles are relative to their anchors, so comparing them means something only when both
  // anchors coincide.
  if (!index || map.cellLayout().CellFractionToLocal(cell, map.tileAnchor()) != anchor) return false;
  TileData data;
  map.PaletteTile(index)->GetTileData(cell, map, data);
  const Sprite* sprite = data.sprite.get();
  if (!sprite || !sprite->texture() || sprite->texture()->destroyed() || (map.color() * data.color).a != 1.0f)
    return false;
  Vector2 coverLo, coverHi;
  FlippedRect(*sprite, map.cellFlags()[offset], coverLo, coverHi);
  // Touching edges count as covered, so a tile of equal size hides the one below, while a sprite
  // that sticks out on one side is still drawn.
  if (coverLo.x > lo.x || coverLo.y > lo.y || coverHi.x < hi.x || coverHi.y < hi.y) return false;
  // Left for last because the first look at a sprite may have to examine its texels.
  return OpaqueSprite(index, *sprite);
}

// A single cover has to hold the whole rectangle; two that would hold it together do not count.
// FindCovers has already made sure that each cover has a Tilemap.
bool TilemapRenderer::Hidden(Vector3Int cell, Vector3 anchor, Vector2 lo, Vector2 hi) const {
  for (const TilemapRenderer* cover : covers_)
    if (cover->Covers(*cover->GetComponent<Tilemap>(), cell, anchor, lo, hi)) return true;
  return false;
}

void TilemapRenderer::SubmitCell(Pass& pass, Vector3Int cell, std::size_t offset) {
  std::uint32_t index = pass.map.cellIndices()[offset];
  if (!index) return;
  TileData& data = pass.data;
  // Without this reset, a tile that leaves a field unset would show the previous cell's colour or
  // sprite.
  data.color = Color::white();
  data.sprite.reset();
  pass.map.PaletteTile(index)->GetTileData(cell, pass.map, data);
  const Sprite* sprite = data.sprite.get();
  if (!sprite || !sprite->texture() || sprite->texture()->destroyed()) return;
  Color color = pass.color * data.color;
  std::uint8_t flags = pass.map.cellFlags()[offset];
  Vector3 anchor = pass.layout.CellFractionToLocal(cell, pass.tileAnchor);
  // Tested before the scan's verdict, so a translucent cell that is hidden does not cost the map
  // its opaque material.
  if (!covers_.empty()) {
    Vector2 lo, hi;
    FlippedRect(*sprite, flags, lo, hi);
    if (Hidden(cell, anchor, lo, hi)) return;
  }
  if (pass.scanning) {
    // Once false the result stays false, and the remaining cells of the row skip the texel check.
    pass.opaque = pass.opaque && color.a == 1.0f && OpaqueSprite(index, *sprite);
    return;
  }
  Bounds local = sprite->bounds();
  Vector3 lo = local.min(), hi = local.max();
  Vector2 uv0 = sprite->uvMin(), uv1 = sprite->uvMax();
  const Vector2 corners[4] = {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};
  const Vector2 uvs[4] = {{uv0.x, uv0.y}, {uv1.x, uv0.y}, {uv1.x, uv1.y}, {uv0.x, uv1.y}};
  Vertex quad[4];
  for (int i = 0; i < 4; ++i) {
    // Only the positions are flipped; the texture coordinates stay with their corners, which is
    // what mirrors the picture. The flip comes before the anchor is added because it works about
    // the pivot.
    Vector2 c = TileFlip::Apply(corners[i], flags);
    quad[i] = {pass.model.MultiplyPoint3x4({anchor.x + c.x, anchor.y + c.y, anchor.z}), {uvs[i].x, uvs[i].y, 0},
               color};
  }
  pass.queue.AddQuad(*this, pass.material, sprite->texture(), quad);
}

void TilemapRenderer::SubmitCells(Pass& pass, CellRange range) {
  BoundsInt b = pass.map.cellBounds();
  auto offsetOf = [&](int x, int y, int z) { return pass.map.StorageOffset({x, y, z}); };
  bool isometric = pass.layout.layout == GridLayout::Isometric;
  // A scan stops at the first cell that is not opaque.
  auto scanDone = [&pass] { return pass.scanning && !pass.opaque; };
  for (int z = b.zMin(); z < b.zMax() && !scanDone(); ++z) {
    if (!isometric) {
      for (int y = range.y1; y >= range.y0 && !scanDone(); --y)
        for (int x = range.x0; x <= range.x1; ++x) SubmitCell(pass, {x, y, z}, offsetOf(x, y, z));
      continue;
    }
    // Diagonals of equal x + y share a screen row: the highest (farthest) first.
    for (long long s = 0LL + range.x1 + range.y1; s >= 0LL + range.x0 + range.y0 && !scanDone(); --s) {
      // On a diagonal y = s - x, so keeping y in range limits x to s - y1 through s - y0. For x 0
      // to 3, y 0 to 2 and s = 4 this gives x from 2 to 3: cells (2, 2) and (3, 1).
      int xFrom = static_cast<int>(std::max<long long>(range.x0, s - range.y1));
      int xTo = static_cast<int>(std::min<long long>(range.x1, s - range.y0));
      for (int x = xFrom; x <= xTo; ++x) {
        int y = static_cast<int>(s - x);
        SubmitCell(pass, {x, y, z}, offsetOf(x, y, z));
      }
    }
  }
}

const std::shared_ptr<Material>& TilemapRenderer::OpaqueMaterial() {
  // Created on first use and shared by all tilemap renderers.
  static auto material = std::make_shared<Material>(Shader::Find("Sprites/Opaque"));
  return material;
}

void TilemapRenderer::Submit(RenderQueue& queue) {
  Tilemap* map = GetComponent<Tilemap>();
  if (!map || !sharedMaterial || map->GetUsedTilesCount() == 0) return;
  CellRange range = VisibleCells(*map);
  if (range.x0 > range.x1 || range.y0 > range.y1) return;
  FindCovers(*map);
  Pass pass{queue, *map, map->cellLayout(), transform()->localToWorldMatrix(), map->tileAnchor(), map->color(), {},
            sharedMaterial.get()};
  // Every cell to be drawn opaque with the default material: the opaque variant draws the same
  // pixels without reading what lies under them. One cell that is not keeps the default.
  const std::shared_ptr<Material>& opaque = OpaqueMaterial();
  // The map's and material's alpha are checked first, since either one below 1 makes the scan
  // pointless.
  if (sharedMaterial == SpriteRenderer::DefaultMaterial() && opaque->shader && pass.color.a == 1.0f &&
      sharedMaterial->color().a == 1.0f) {
    pass.scanning = true;
    SubmitCells(pass, range);
    pass.scanning = false;
    if (pass.opaque) {
      // The shared material can be recoloured here because its users all draw with the default
      // material's colour.
      if (opaque->color() != sharedMaterial->color()) opaque->SetColor(sharedMaterial->color());
      pass.material = opaque.get();
    }
  }
  // This walk adds the quads, with whichever material was settled above.
  SubmitCells(pass, range);
}

}  // namespace engine
