/*
 * Turns a loaded map into engine objects in two stages. First every gid in use becomes a tile cut
 * from its tile set's picture; only when all of them succeed is a root with a grid created and
 * filled with one child per layer. Tile layers look their tiles up in the assets of the first
 * stage, so that stage must cover each non-empty cell. All positions pass through the same layout
 * and the same pixels-per-unit figure, which keeps cells, object shapes and bounds aligned while
 * the y axis turns from down to up. The links between tile layers are made last, because a layer
 * refers to those built after it.
 */
#include "engine/tilemap/tiled/tiled_tilemap_builder.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/debug.h"
#include "engine/core/file_io.h"
#include "engine/core/game_object.h"
#include "engine/physics/edge_collider2d.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/tilemap/grid.h"
#include "engine/tilemap/tile.h"
#include "engine/tilemap/tilemap.h"
#include "engine/tilemap/tilemap_collider2d.h"
#include "engine/tilemap/tilemap_renderer.h"

namespace engine::tiled {

namespace {

// The fallback keeps the scale positive, since callers divide by it: with nothing requested, a map
// of 64 pixel wide tiles gives 64, and a tile width of 0 gives 1.
float PixelsPerUnit(const TiledMap& map, float requested) {
  return requested > 0 ? requested : static_cast<float>(std::max(map.tileWidth, 1));
}

bool Isometric(const TiledMap& map) { return map.orientation == TiledOrientation::Isometric; }

// Shoelace sum, positive for a counter-clockwise path with y up. The square (0,0), (1,0), (1,1),
// (0,1) sums to 2 and gives 1; the reverse order gives -1. The modulo joins the last point to the
// first, and an empty path gives 0.
float SignedArea(const std::vector<Vector2>& path) {
  double area = 0;
  for (size_t i = 0, n = path.size(); i < n; ++i) {
    const Vector2 a = path[i], b = path[(i + 1) % n];
    area += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
  }
  return static_cast<float>(area * 0.5);
}

// A closed outline counter-clockwise, or empty when it encloses (next to) nothing.
std::vector<Vector2> CounterClockwise(std::vector<Vector2> path) {
  const float area = SignedArea(path);
  // The threshold is in the square of the caller's unit: pixels for tile shapes, world units for
  // object layers.
  if (path.size() < 3 || std::abs(area) < 1e-6f) return {};
  if (area < 0) std::reverse(path.begin(), path.end());
  return path;
}

// The gids of the tile layers' cells and of the object layers' tile objects.
std::unordered_set<uint32_t> UsedGids(const TiledMap& map) {
  // Flip bits are masked off, so a tile placed in several orientations is entered once and gets a
  // single engine tile. A masked value of 0 is an empty cell, or an object that is not a tile.
  std::unordered_set<uint32_t> used;
  for (const TiledLayer& layer : map.layers) {
    for (uint32_t raw : layer.gids)
      if ((raw & kTiledGidMask) != 0) used.insert(raw & kTiledGidMask);
    for (const TiledShape& object : layer.objects)
      if ((object.gid & kTiledGidMask) != 0) used.insert(object.gid & kTiledGidMask);
  }
  return used;
}

// The tile's collision shapes as outlines in pixels from its picture's bottom-left corner.
std::vector<std::vector<Vector2>> CollisionPaths(const TiledTileSet& set, int localId) {
  std::vector<std::vector<Vector2>> paths;
  const TiledTile* tile = set.FindTile(localId);
  if (tile == nullptr) return paths;
  for (const TiledShape& shape : tile->collision) {
    if (!shape.closed()) continue;
    std::vector<Vector2> path;
    // Mirroring y reverses the winding, so the orientation can be settled only after this step.
    // With a tile height of 16, a point 4 below the top ends up 12 above the bottom.
    for (Vector2 p : shape.points) path.push_back({p.x, static_cast<float>(set.tileHeight) - p.y});
    path = CounterClockwise(std::move(path));
    if (!path.empty()) paths.push_back(std::move(path));
  }
  return paths;
}

std::shared_ptr<Tile> MakeTile(const TiledMap& map, const TiledTileSet& set, const std::shared_ptr<Texture2D>& texture,
                               uint32_t gid, float ppu, std::string& error) {
  // Gids are numbered across the whole map, local ids within a set: with a first gid of 101, gid
  // 105 is local tile 4.
  const int localId = static_cast<int>(gid - set.firstGid);
  const Rect r = set.TileRect(localId);
  // The rectangle comes from the set's stated layout, the limits from the picture actually loaded;
  // a smaller picture than the set describes is caught here instead of giving a sprite beyond the
  // texture.
  if (r.xMax() > static_cast<float>(texture->width()) || r.yMax() > static_cast<float>(texture->height())) {
    error = "Tiled map " + map.path.string() + ": tile " + std::to_string(localId) + " of tile set '" + set.name +
            "' lies outside its image " + set.image.string() + " (" + std::to_string(texture->width()) + " × " +
            std::to_string(texture->height()) + ")";
    return nullptr;
  }
  // Texture rows count from the bottom; the editor's from the top.
  const Rect rect{r.x, static_cast<float>(texture->height()) - r.y - r.height, r.width, r.height};
  // The point of the picture that sits on the cell's centre (the map's tile anchor): the editor
  // puts a tile's bottom-left corner on the bottom-left corner of its cell's box (an isometric
  // cell's box: its diamond's), moved by the tile set's drawing offset.
  const Vector2 pivot{map.tileWidth * 0.5f - set.tileOffset.x, map.tileHeight * 0.5f + set.tileOffset.y};
  // With 16 × 16 map cells, a 16 × 32 picture and no drawing offset, the pivot is (8, 8): the
  // picture fills the cell and rises 16 pixels above it. For the rectangle, a tile at y 16 with
  // height 16 in a texture 64 high starts at 64 - 16 - 16 = 32.
  auto sprite = std::make_shared<Sprite>(texture, rect, pivot, ppu);
  const auto paths = CollisionPaths(set, localId);
  sprite->SetPhysicsShapePixels(paths);
  // BuildTileLayer reads this collider type to decide whether a layer needs a collider at all.
  return std::make_shared<Tile>(sprite, paths.empty() ? TileColliderType::None : TileColliderType::Sprite);
}

// The tile set's picture, read within the picture cap and refused from its header when it is
// larger than a texture holds.
std::shared_ptr<Texture2D> LoadPicture(const TiledMap& map, const TiledTileSet& set, std::string& error) {
  const std::string file = set.image.string();
  const std::string prefix = "Tiled map " + map.path.string() + ": the image " + file + " of tile set '" + set.name + "' ";
  std::string why;
  // Reading and decoding share `why`, so whichever of them fails supplies the end of the message
  // below.
  auto bytes = ReadAllText(set.image, Texture2D::kMaxFileBytes, &why);
  auto texture = bytes ? Texture2D::LoadFromBytes(*bytes, file, &why) : nullptr;
  if (!texture) {
    error = prefix + why;
    return nullptr;
  }
  texture->filterMode = FilterMode::Point;
  return texture;
}

// The y offset changes sign because the editor's points down: (32, 16) at 16 pixels per unit
// becomes (2, -1, 0).
Vector3 LayerPosition(const TiledLayer& layer, float ppu) { return {layer.offset.x / ppu, -layer.offset.y / ppu, 0}; }

// The parent is set before the caller adds components, so below an inactive root they are added to
// an object that is already inactive in the hierarchy.
GameObject* Child(GameObject* parent, const std::string& name) {
  GameObject* go = GameObject::Create(name);
  go->transform()->SetParent(parent->transform(), false);
  return go;
}

void BuildTileLayer(const TiledMap& map, const TiledLayer& layer, const TiledBuildOptions& options, TiledBuild& build,
                    GameObject* go) {
  Tilemap* tilemap = go->AddComponent<Tilemap>();
  tilemap->SetColor({1, 1, 1, std::clamp(layer.opacity, 0.0f, 1.0f)});
  // EngineCell takes an isometric cell's x from the map row and its y from the column, so the
  // block's sides swap as well.
  const Vector3Int size = Isometric(map) ? Vector3Int{map.height, map.width, 1} : Vector3Int{map.width, map.height, 1};
  const BoundsInt block{{0, 0, 0}, size};
  // Row by row with x running fastest; cells the layer leaves empty stay null. The index below
  // holds only while the layer is no larger than the map, whose size sets the block.
  std::vector<std::shared_ptr<TileBase>> tiles(static_cast<size_t>(size.x) * size.y);
  bool solid = false;
  for (int y = 0; y < layer.height; ++y)
    for (int x = 0; x < layer.width; ++x) {
      const TiledCell cell = layer.Cell(x, y);
      if (cell.empty()) continue;
      // Dereferenced without a check: MakeAssets has made a tile for each gid that UsedGids found
      // in this same map.
      const auto& tile = *build.assets.Find(cell.gid);
      const Vector3Int at = TiledTilemapBuilder::EngineCell(map, x, y);
      tiles[static_cast<size_t>(at.y) * size.x + at.x] = tile;
      solid = solid || tile->colliderType != TileColliderType::None;
    }
  tilemap->SetTilesBlock(block, tiles);
  // Tiles are shared between cells, so the orientation is stored per cell in the tilemap, after
  // the block has been placed.
  for (int y = 0; y < layer.height; ++y)
    for (int x = 0; x < layer.width; ++x)
      if (const std::uint8_t flips = TiledTilemapBuilder::Flips(layer.Cell(x, y)); flips != TileFlip::None)
        tilemap->SetTileFlags(TiledTilemapBuilder::EngineCell(map, x, y), flips);
  auto* renderer = go->AddComponent<TilemapRenderer>();
  // The count is taken before this layer is appended: with a sorting order of 10 the first tile
  // layer gets 10 and the third 12. Object layers in between use up no number.
  renderer->sortingOrder = options.sortingOrder + static_cast<int>(build.tilemaps.size());
  renderer->SetEnabled(layer.visible);
  if (options.colliders && solid) go->AddComponent<TilemapCollider2D>();
  build.tilemaps.push_back(tilemap);
}

// Each tile layer lies under the later ones: their opaque tiles hide its cells (TilemapRenderer).
void CoverLowerLayers(TiledBuild& build) {
  // Needs every tile layer's renderer to exist already. Of three layers, the first is covered by
  // the second and third, the second by the third, and the last by none.
  for (std::size_t i = 0; i < build.tilemaps.size(); ++i) {
    auto* renderer = build.tilemaps[i]->GetComponent<TilemapRenderer>();
    for (std::size_t j = i + 1; j < build.tilemaps.size(); ++j)
      renderer->coveredBy.emplace_back(build.tilemaps[j]->GetComponent<TilemapRenderer>());
  }
}

// Points stay relative to the layer, whose offset is already in the position of `go`. Visibility
// is not consulted, so hidden shapes get colliders too.
void BuildObjectLayer(const TiledMap& map, const TiledLayer& layer, float ppu, TiledBuild& build, GameObject* go) {
  for (const TiledShape& shape : layer.objects) {
    // Tile objects and single points have no outline to collide with here.
    if (shape.gid != 0 || shape.kind == TiledShape::Kind::Point) continue;
    std::vector<Vector2> points;
    for (Vector2 p : shape.points) points.push_back(TiledTilemapBuilder::PixelToLocal(map, p, ppu));
    const std::string name = shape.name.empty() ? "Object " + std::to_string(shape.id) : shape.name;
    if (shape.closed()) {
      // PixelToLocal has turned y up, so the winding is settled on the converted points; an
      // outline without area is dropped before a child is created for it.
      points = CounterClockwise(std::move(points));
      if (points.empty()) continue;
      auto* collider = Child(go, name)->AddComponent<PolygonCollider2D>();
      collider->SetPath(0, points);
      build.colliders.push_back(collider);
    } else if (points.size() >= 2) {
      auto* collider = Child(go, name)->AddComponent<EdgeCollider2D>();
      collider->SetPoints(points);
      build.colliders.push_back(collider);
    }
  }
}

Rect LocalBounds(const TiledMap& map, const CellLayout& layout) {
  // All four corners are needed because an isometric map is a diamond, whose left, right, top and
  // bottom extremes lie at different corners. The cell counts swap as in EngineCell.
  const Vector2 ends = Isometric(map) ? Vector2{float(map.height), float(map.width)} : Vector2{float(map.width), float(map.height)};
  const Vector3 corners[4] = {layout.CellToLocalInterpolated({0, 0, 0}), layout.CellToLocalInterpolated({ends.x, 0, 0}),
                              layout.CellToLocalInterpolated({ends.x, ends.y, 0}),
                              layout.CellToLocalInterpolated({0, ends.y, 0})};
  float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
  for (const Vector3& c : corners) {
    x0 = std::min(x0, c.x), x1 = std::max(x1, c.x);
    y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

// Accepts a gid with its flip bits still set. The result points into the table, so it lasts no
// longer than the entry; null means the map does not use that tile.
const std::shared_ptr<Tile>* TiledTileAssets::Find(uint32_t gid) const {
  const auto it = tiles.find(gid & kTiledGidMask);
  return it == tiles.end() ? nullptr : &it->second;
}

CellLayout TiledTilemapBuilder::Layout(const TiledMap& map, float pixelsPerUnit) {
  const float ppu = PixelsPerUnit(map, pixelsPerUnit);
  CellLayout layout;
  // Tiles of 64 × 32 at the default scale give cells of 1 × 0.5.
  layout.cellSize = {map.tileWidth / ppu, map.tileHeight / ppu, 0};
  layout.layout = Isometric(map) ? GridLayout::Isometric : GridLayout::Rectangle;
  return layout;
}

// Rows are mirrored against the map height: in a map 10 high, row 0 becomes 9. On an isometric map
// 4 wide and 3 high, cell (0, 0) becomes (2, 3).
Vector3Int TiledTilemapBuilder::EngineCell(const TiledMap& map, int x, int y) {
  if (Isometric(map)) return {map.height - 1 - y, map.width - 1 - x, 0};
  return {x, map.height - 1 - y, 0};
}

// Works on cell edges, not indices, hence no -1 as in EngineCell. With 16 pixel tiles and height
// 10, pixel (24, 40) is (1.5, 2.5) in cells and becomes (1.5, 7.5), the middle of engine cell (1,
// 7), which is where EngineCell puts cell (1, 2).
Vector2 TiledTilemapBuilder::PixelToLocal(const TiledMap& map, Vector2 pixel, float pixelsPerUnit) {
  const CellLayout layout = Layout(map, pixelsPerUnit);
  // Object coordinates of an isometric map measure both cell axes in tile heights.
  if (Isometric(map)) {
    const float u = pixel.x / map.tileHeight, v = pixel.y / map.tileHeight;
    return Vector2(layout.CellToLocalInterpolated({map.height - v, map.width - u, 0}));
  }
  const float u = pixel.x / map.tileWidth, v = pixel.y / map.tileHeight;
  return Vector2(layout.CellToLocalInterpolated({u, map.height - v, 0}));
}

Vector2 TiledTilemapBuilder::ObjectPointToLocal(const TiledMap& map, const TiledLayer& layer, Vector2 pixel,
                                                float pixelsPerUnit) {
  return PixelToLocal(map, pixel, pixelsPerUnit) + Vector2(LayerPosition(layer, PixelsPerUnit(map, pixelsPerUnit)));
}

std::uint8_t TiledTilemapBuilder::Flips(TiledCell cell) {
  // The editor flips in picture space with y down, the diagonal first. Turned to y up, its
  // diagonal flip is a transpose followed by both mirrors.
  std::uint8_t flags = TileFlip::None;
  if (cell.flipDiagonal) flags |= TileFlip::Transpose;
  // The mirrors brought in by the diagonal cancel a flip that is also set, hence the inequality.
  // Diagonal alone gives Transpose, FlipX and FlipY; diagonal with horizontal gives Transpose and
  // FlipY.
  if (cell.flipHorizontal != cell.flipDiagonal) flags |= TileFlip::FlipX;
  if (cell.flipVertical != cell.flipDiagonal) flags |= TileFlip::FlipY;
  return flags;
}

bool TiledTilemapBuilder::MakeAssets(const TiledMap& map, const TiledBuildOptions& options, TiledTileAssets& out,
                                     std::string& error) {
  // Filled locally and moved out at the end, so `out` is untouched on failure.
  TiledTileAssets assets;
  assets.pixelsPerUnit = PixelsPerUnit(map, options.pixelsPerUnit);
  const auto used = UsedGids(map);
  // One slot per tile set keeps indices equal to the map's; a set without used tiles keeps a null
  // texture and its picture is never read.
  assets.textures.resize(map.tileSets.size());
  for (uint32_t gid : used) {
    const TiledTileSet* set = map.TileSetFor(gid);
    if (set == nullptr) {
      error = "Tiled map " + map.path.string() + ": gid " + std::to_string(gid) + " lies in no tile set";
      return false;
    }
    // TileSetFor returns a pointer into the map's own array, so the difference is the set's index.
    auto& texture = assets.textures[static_cast<size_t>(set - map.tileSets.data())];
    // Loaded at the set's first used gid and shared by its later ones.
    if (!texture && !(texture = LoadPicture(map, *set, error))) return false;
    auto tile = MakeTile(map, *set, texture, gid, assets.pixelsPerUnit, error);
    if (!tile) return false;
    assets.tiles.emplace(gid, std::move(tile));
  }
  out = std::move(assets);
  return true;
}

TiledBuild TiledTilemapBuilder::Build(const TiledMap& map, const TiledBuildOptions& options) {
  TiledBuild build;
  // Nothing has been created yet, so a failure leaves a null root and no objects to remove.
  if (!MakeAssets(map, options, build.assets, build.error)) {
    Debug::LogError(build.error);
    return build;
  }
  const float ppu = build.assets.pixelsPerUnit;
  const CellLayout layout = Layout(map, ppu);
  build.root = GameObject::Create("Tiled map " + map.path.stem().string());
  // Must come before the first component is added, or it could wake.
  if (!options.active) build.root->SetActive(false);
  Grid* grid = build.root->AddComponent<Grid>();
  grid->SetCellSize(layout.cellSize);
  grid->SetCellLayout(layout.layout);
  build.localBounds = LocalBounds(map, layout);
  for (const TiledLayer& layer : map.layers) {
    GameObject* go = Child(build.root, layer.name.empty() ? "Layer " + std::to_string(layer.id) : layer.name);
    go->transform()->SetLocalPosition(LayerPosition(layer, ppu));
    if (layer.kind == TiledLayer::Kind::Tiles)
      BuildTileLayer(map, layer, options, build, go);
    else if (options.colliders)
      BuildObjectLayer(map, layer, ppu, build, go);
  }
  CoverLowerLayers(build);
  return build;
}

}  // namespace engine::tiled
