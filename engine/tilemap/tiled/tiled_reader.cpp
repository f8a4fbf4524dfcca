/*
 * Holds the rules that the XML and JSON forms of a map share: which files may be read, how much
 * they may hold, and how raw layers, objects and tile sets become parts of a TiledMap.
 * TiledReadContext carries the root folder, the limits and the running counts through a read, and
 * a broken rule ends the read by an exception from Fail. CheckMapSize has to pass before tile
 * layers are added, because their cell count is computed from the map's size. FinishMap comes
 * last, when the tile sets and layers are all in place, since it checks gids across them.
 */
#include "engine/tilemap/tiled/tiled_reader.h"

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <numbers>
#include <sstream>
#include <system_error>

#include "engine/core/file_io.h"
#include "engine/render/texture.h"

namespace engine::tiled {

namespace fs = std::filesystem;

namespace {

// Largest tile side, margin and spacing taken (the engine's largest texture side).
constexpr int kMaxTileSide = 16384;
// Bounds the picture size a tile set states as well as the one read from the picture's header,
// which keeps the column and row sums in FinishTileSet well within int.
constexpr int kMaxImageSide = 65536;

// Resolves symbolic links in the part of the path that exists; the rest need not exist. If that
// fails, the absolute path is tidied by its text alone.
fs::path RealPath(const fs::path& p) {
  std::error_code ec;
  fs::path real = fs::weakly_canonical(fs::absolute(p, ec), ec);
  return ec ? fs::absolute(p).lexically_normal() : real;
}

// Compares whole path components, not text. Under the root /game/maps, /game/maps/a/b.tsx becomes
// a/b.tsx and passes, while /game/maps2/b.tsx becomes ../maps2/b.tsx and is refused. Both paths
// should come from RealPath, or a link or ".." in one of them would distort the answer.
bool Inside(const fs::path& file, const fs::path& root) {
  const fs::path rel = file.lexically_relative(root);
  return !rel.empty() && *rel.begin() != ".." && !rel.is_absolute();
}

// Turns p about the origin: 90 degrees takes (1, 0) to about (0, 1), which is clockwise where y
// grows downwards. An angle of zero returns p exactly, with no rounding.
Vector2 Rotated(Vector2 p, float degrees) {
  if (degrees == 0) return p;
  const double r = degrees * std::numbers::pi / 180.0;
  const double c = std::cos(r), s = std::sin(r);
  return {static_cast<float>(p.x * c - p.y * s), static_cast<float>(p.x * s + p.y * c)};
}

// The outline of a shape in its own frame (position at the origin, not rotated).
std::vector<Vector2> LocalOutline(const TiledRawObject& raw) {
  // Rectangle, polygon and ellipse outlines do not repeat their first point at the end. Points of
  // polygons and polylines are already relative to the object's position, so they are passed on as
  // they are.
  const TiledShape& s = raw.shape;
  switch (s.kind) {
    case TiledShape::Kind::Rectangle:
      // A tile object stands on its position: the tile reaches up from it.
      if (s.gid != 0) return {{0, -s.height}, {s.width, -s.height}, {s.width, 0}, {0, 0}};
      return {{0, 0}, {s.width, 0}, {s.width, s.height}, {0, s.height}};
    case TiledShape::Kind::Ellipse: {
      std::vector<Vector2> out;
      // The centre doubles as the pair of radii, because the box starts at the origin. A 40 by 20
      // ellipse has centre (20, 10) and its first point at (40, 10).
      const Vector2 c{s.width * 0.5f, s.height * 0.5f};
      for (int i = 0; i < TiledShape::kEllipseSegments; ++i) {
        const double a = 2 * std::numbers::pi * i / TiledShape::kEllipseSegments;
        out.push_back({c.x + c.x * static_cast<float>(std::cos(a)), c.y + c.y * static_cast<float>(std::sin(a))});
      }
      return out;
    }
    case TiledShape::Kind::Polygon:
    case TiledShape::Kind::Polyline:
      return raw.localPoints;
    case TiledShape::Kind::Point:
      return {{0, 0}};
  }
  return {};
}

bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

}  // namespace

// The root is resolved once here, so later checks compare two paths in the same resolved form.
TiledReadContext::TiledReadContext(fs::path root, const TiledLimits& limits)
    : root_(RealPath(root)), limits_(limits) {}

// Always throws. Code after a call relies on that: the checks here have no return of their own,
// and later steps assume the earlier ones held.
void TiledReadContext::Fail(const fs::path& file, std::string_view reason) {
  throw TiledReadError{file, std::string(reason)};
}

// For a path that is already put together; `named` is the spelling shown in the message. Resolve
// makes the same check for a reference found inside a file.
void TiledReadContext::CheckInside(const fs::path& file, const fs::path& named) const {
  if (!Inside(RealPath(file), root_))
    Fail(file, "'" + named.string() + "' lies outside the folder " + root_.string() + " and is not read");
}

// A reference is taken relative to the folder of the file that holds it: "../sets/b.tsx" in
// maps/town/a.tmx gives maps/sets/b.tsx, which is accepted if the root is maps or a folder above
// it. `what` names the reference in the message.
fs::path TiledReadContext::Resolve(const fs::path& from, std::string_view reference, std::string_view what) const {
  if (reference.empty()) Fail(from, std::string(what) + " names no file");
  const fs::path ref(reference);
  if (ref.is_absolute() || ref.has_root_name() || ref.has_root_directory())
    Fail(from, std::string(what) + " '" + ref.string() + "' is an absolute path; only files inside " +
                   root_.string() + " are read");
  const fs::path resolved = (from.parent_path() / ref).lexically_normal();
  // The check follows symbolic links, so a link inside the root that leads out of it is refused.
  // The path returned is the tidied one, not the link's target.
  if (!Inside(RealPath(resolved), root_))
    Fail(from, std::string(what) + " '" + ref.string() + "' lies outside the folder " + root_.string() +
                   " and is not read");
  return resolved;
}

std::string TiledReadContext::ReadFile(const fs::path& file) const {
  std::string why;
  auto text = ReadAllText(file, limits_.maxFileBytes, &why);
  if (!text) Fail(file, why);
  // A file of nothing but white space counts as empty, so the parsers are never handed a blank
  // text from here.
  if (text->find_first_not_of(" \t\r\n") == std::string::npos) Fail(file, "is empty");
  return std::move(*text);
}

// The counts belong to the context, not to a file, so files read through one context draw on the
// same allowance. The limit itself is still allowed: with maxLayers 100, layer 101 fails.
void TiledReadContext::CountLayer(const fs::path& file) {
  if (++layers_ > limits_.maxLayers)
    Fail(file, "has more than " + std::to_string(limits_.maxLayers) + " layers");
}

void TiledReadContext::CountObject(const fs::path& file) {
  if (++objects_ > limits_.maxObjects)
    Fail(file, "has more than " + std::to_string(limits_.maxObjects) + " objects");
}

// Takes a whole layer's cells at once, so a layer can be refused before it is decoded.
void TiledReadContext::CountCells(const fs::path& file, size_t cells) {
  cells_ += cells;
  if (cells_ > limits_.maxTotalCells)
    Fail(file, "has more than " + std::to_string(limits_.maxTotalCells) + " cells in its tile layers together");
}

void TiledReadContext::CountTileSet(const fs::path& file) {
  if (++tileSets_ > limits_.maxTileSets)
    Fail(file, "has more than " + std::to_string(limits_.maxTileSets) + " tile sets");
}

void TiledReadContext::CountProperty(const fs::path& file) {
  if (++properties_ > limits_.maxProperties)
    Fail(file, "has more than " + std::to_string(limits_.maxProperties) + " custom properties");
}

// Gives the shape its points in map space: the outline is built around the origin, turned about
// it, then moved to the position with the layer's offset added. A tile object of 32 by 32 at (100,
// 200), unrotated and without offset, spans (100, 168) to (132, 200).
TiledShape MakeShape(const TiledReadContext& ctx, const fs::path& file, const TiledRawObject& raw, Vector2 offset) {
  TiledShape shape = raw.shape;
  const std::string label = "object " + std::to_string(shape.id);
  if (!Finite(shape.position) || !std::isfinite(shape.width) || !std::isfinite(shape.height) ||
      !std::isfinite(shape.rotation))
    TiledReadContext::Fail(file, label + " has a position, size or rotation that is not a number");
  // Tested before the outline is built, so an oversized list is not copied first.
  if (static_cast<int>(raw.localPoints.size()) > ctx.limits().maxPolygonPoints)
    TiledReadContext::Fail(file, label + " has more than " + std::to_string(ctx.limits().maxPolygonPoints) +
                                     " points");
  shape.position += offset;
  for (Vector2 p : LocalOutline(raw)) {
    // The check above covers position, size and rotation only; a polygon's own points are first
    // tested here.
    if (!Finite(p)) TiledReadContext::Fail(file, label + " has a point that is not a number");
    shape.points.push_back(shape.position + Rotated(p, shape.rotation));
  }
  return shape;
}

// Folds the enclosing groups into the layer, so it can be used without knowing them: offsets add
// up, opacities multiply (a group at 0.5 with a layer at 0.5 gives 0.25), and one hidden group
// hides everything in it. Name, size and content are left for the caller to fill in.
TiledLayer BeginLayer(TiledReadContext& ctx, const fs::path& file, TiledLayer::Kind kind,
                      const TiledLayerFrame& frame, Vector2 ownOffset, bool visible, float opacity) {
  ctx.CountLayer(file);
  if (!Finite(ownOffset) || !std::isfinite(opacity)) TiledReadContext::Fail(file, "a layer's offset is not a number");
  TiledLayer layer;
  layer.kind = kind;
  layer.offset = frame.offset + ownOffset;
  layer.visible = frame.visible && visible;
  layer.opacity = frame.opacity * opacity;
  return layer;
}

// Returns the frame for the group's children and leaves the caller's own frame unchanged, so the
// group's siblings are not affected. The depth cap bounds how far nested groups can go.
TiledLayerFrame EnterGroup(const fs::path& file, const TiledLayerFrame& frame, Vector2 ownOffset, bool visible,
                           float opacity) {
  if (frame.depth >= TiledLayerFrame::kMaxDepth)
    TiledReadContext::Fail(file, "has layer groups nested deeper than " + std::to_string(TiledLayerFrame::kMaxDepth));
  if (!Finite(ownOffset) || !std::isfinite(opacity)) TiledReadContext::Fail(file, "a group's offset is not a number");
  return {frame.offset + ownOffset, frame.visible && visible, frame.opacity * opacity, frame.depth + 1};
}

// The layer must cover the map exactly, as the number of gids expected from the data is the map's
// width times its height. The layer's name and size must be set before the call.
void AddTileLayer(TiledReadContext& ctx, const fs::path& file, TiledMap& map, TiledLayer layer,
                  const TiledRawData& data) {
  const std::string label = "layer '" + layer.name + "'";
  if (layer.width != map.width || layer.height != map.height)
    TiledReadContext::Fail(file, label + " is " + std::to_string(layer.width) + " × " + std::to_string(layer.height) +
                                     " cells, the map " + std::to_string(map.width) + " × " +
                                     std::to_string(map.height));
  const size_t expected = static_cast<size_t>(map.width) * static_cast<size_t>(map.height);
  // Counted before decoding, so a map over the limit fails before its cells are unpacked.
  ctx.CountCells(file, expected);
  layer.gids = DecodeLayerData(ctx, file, layer.name, data, expected);
  map.layers.push_back(std::move(layer));
}

void AddObject(TiledReadContext& ctx, const fs::path& file, std::vector<TiledShape>& to, const TiledRawObject& raw,
               Vector2 offset) {
  ctx.CountObject(file);
  to.push_back(MakeShape(ctx, file, raw, offset));
}

// Checks a tile set and fills in the columns and tile count it left at zero. The order matters:
// tile size, margin, spacing and picture size are bounded first, so the divisions below cannot
// divide by zero or overflow.
void FinishTileSet(const TiledReadContext& ctx, TiledTileSet& set) {
  const fs::path& file = set.source;
  const std::string label = "tile set '" + set.name + "'";
  auto fail = [&](const std::string& why) { TiledReadContext::Fail(file, label + " " + why); };
  if (set.tileWidth <= 0 || set.tileHeight <= 0)
    fail("has a non-positive tile size " + std::to_string(set.tileWidth) + " × " + std::to_string(set.tileHeight));
  if (set.tileWidth > kMaxTileSide || set.tileHeight > kMaxTileSide)
    fail("has tiles larger than " + std::to_string(kMaxTileSide) + " pixels");
  if (set.margin < 0 || set.spacing < 0 || set.margin > kMaxTileSide || set.spacing > kMaxTileSide)
    fail("has a margin or spacing out of range");
  if (!std::isfinite(set.tileOffset.x) || !std::isfinite(set.tileOffset.y)) fail("has a tile offset that is not a number");
  if (set.image.empty()) fail("has no image (tile sets of separate images are not supported)");
  if (set.imageWidth < 0 || set.imageHeight < 0 || set.imageWidth > kMaxImageSide || set.imageHeight > kMaxImageSide)
    fail("has an image size out of range");
  if (set.columns < 0 || set.tileCount < 0) fail("has a negative column or tile count");
  // Older editors wrote neither the picture's size nor the counts: the picture's header tells.
  if ((set.columns == 0 || set.tileCount == 0) && (set.imageWidth == 0 || set.imageHeight == 0)) {
    if (!Texture2D::ReadPictureSize(set.image, set.imageWidth, set.imageHeight))
      fail("gives no size for its image " + set.image.string() + ", whose header cannot be read");
    if (set.imageWidth <= 0 || set.imageHeight <= 0 || set.imageWidth > kMaxImageSide || set.imageHeight > kMaxImageSide)
      fail("has an image " + set.image.string() + " of a size out of range (" + std::to_string(set.imageWidth) +
           " × " + std::to_string(set.imageHeight) + ")");
  }
  // The last column has no spacing after it, hence the one spacing added back. With a width of 71,
  // margin 2, spacing 1 and tiles of 16, (71 - 4 + 1) / 17 gives 4. Margins wider than the picture
  // would give a negative number, which becomes 0.
  if (set.columns == 0 && set.imageWidth > 0)
    set.columns = std::max(0, (set.imageWidth - 2 * set.margin + set.spacing) / (set.tileWidth + set.spacing));
  if (set.tileCount == 0 && set.columns > 0 && set.imageHeight > 0) {
    const int64_t rows = std::max(0, (set.imageHeight - 2 * set.margin + set.spacing) / (set.tileHeight + set.spacing));
    // Multiplied in 64 bits, since a stated column count has not been bounded yet. The result is
    // cut to one above the limit: it then fits an int and still fails the limit check below.
    set.tileCount = static_cast<int>(std::min<int64_t>(int64_t{set.columns} * rows, int64_t{ctx.limits().maxTileCount} + 1));
  }
  if (set.columns == 0 && set.tileCount > 0) fail("has no columns");
  if (set.tileCount > ctx.limits().maxTileCount || set.columns > ctx.limits().maxTileCount)
    fail("has more than " + std::to_string(ctx.limits().maxTileCount) + " tiles");
  // The last gid, firstGid + tileCount - 1, must not pass kTiledGidMask. The subtraction is
  // written so that it cannot wrap, as firstGid is known by then to lie between 1 and the mask.
  if (set.firstGid < 1 || set.firstGid > kTiledGidMask || set.tileCount > static_cast<int>(kTiledGidMask - set.firstGid + 1))
    fail("has a first gid out of range");
  // Sorting by id puts duplicates side by side, so the loop needs to compare neighbours only.
  // Valid ids run from 0 to tileCount - 1.
  std::sort(set.tiles.begin(), set.tiles.end(), [](const TiledTile& a, const TiledTile& b) { return a.id < b.id; });
  for (size_t i = 0; i < set.tiles.size(); ++i) {
    if (set.tiles[i].id < 0 || set.tiles[i].id >= set.tileCount)
      fail("describes tile " + std::to_string(set.tiles[i].id) + " beyond its " + std::to_string(set.tileCount) +
           " tiles");
    if (i > 0 && set.tiles[i].id == set.tiles[i - 1].id)
      fail("describes tile " + std::to_string(set.tiles[i].id) + " twice");
  }
}

// The set joins the map only after it has passed its checks. Overlaps with other sets are not
// looked for until FinishMap.
void AddTileSet(const TiledReadContext& ctx, TiledMap& map, TiledTileSet set) {
  FinishTileSet(ctx, set);
  map.tileSets.push_back(std::move(set));
}

namespace {

// `where` names the cell or object, made only for the failure (a layer has millions of cells).
template <class Where>
void CheckGid(const TiledMap& map, uint32_t raw, const Where& where) {
  // Bits outside the mask are not part of the tile's number and are dropped before the lookup. Gid
  // 0 means no tile and belongs to no set.
  const uint32_t gid = raw & kTiledGidMask;
  if (gid != 0 && map.TileSetFor(gid) == nullptr)
    TiledReadContext::Fail(map.path, where() + ": gid " + std::to_string(gid) + " lies in no tile set");
}

}  // namespace

void CheckMapSize(const TiledReadContext& ctx, const TiledMap& map) {
  const fs::path& file = map.path;
  if (map.tileWidth <= 0 || map.tileHeight <= 0)
    TiledReadContext::Fail(file, "has a non-positive tile size " + std::to_string(map.tileWidth) + " × " +
                                     std::to_string(map.tileHeight));
  if (map.tileWidth > kMaxTileSide || map.tileHeight > kMaxTileSide)
    TiledReadContext::Fail(file, "has tiles larger than " + std::to_string(kMaxTileSide) + " pixels");
  if (map.width <= 0 || map.height <= 0)
    TiledReadContext::Fail(file, "has a non-positive size " + std::to_string(map.width) + " × " +
                                     std::to_string(map.height));
  // The sides are known to be positive here, so the casts keep their values, and the product of
  // two ints fits in 64 bits.
  const uint64_t cells = static_cast<uint64_t>(map.width) * static_cast<uint64_t>(map.height);
  if (cells > ctx.limits().maxCells)
    TiledReadContext::Fail(file, "has " + std::to_string(map.width) + " × " + std::to_string(map.height) +
                                     " cells, more than the cap of " + std::to_string(ctx.limits().maxCells));
}

// Needs the complete map: a gid can be judged only once the tile sets are all known. Tile sets may
// arrive in any order and leave sorted by first gid.
void FinishMap(TiledMap& map) {
  const fs::path& file = map.path;
  std::sort(map.tileSets.begin(), map.tileSets.end(),
            [](const TiledTileSet& a, const TiledTileSet& b) { return a.firstGid < b.firstGid; });
  for (size_t i = 1; i < map.tileSets.size(); ++i) {
    const TiledTileSet& a = map.tileSets[i - 1];
    // After sorting, comparing neighbours is enough to find an overlap. A set with first gid 1 and
    // 100 tiles holds gids 1 to 100, so the next may start at 101 but not at 100.
    if (a.firstGid + static_cast<uint32_t>(a.tileCount) > map.tileSets[i].firstGid)
      TiledReadContext::Fail(file, "tile sets '" + a.name + "' and '" + map.tileSets[i].name + "' share gids");
  }
  for (const TiledLayer& layer : map.layers) {
    if (layer.kind == TiledLayer::Kind::Tiles) {
      // Empty cells are skipped before CheckGid is called. The cell's name is built inside the
      // lambda, so no text is made for cells that pass.
      for (int y = 0; y < layer.height; ++y)
        for (int x = 0; x < layer.width; ++x)
          if ((layer.RawGid(x, y) & kTiledGidMask) != 0)
            CheckGid(map, layer.RawGid(x, y), [&] {
              return "layer '" + layer.name + "' cell (" + std::to_string(x) + ", " + std::to_string(y) + ")";
            });
    } else {
      for (const TiledShape& o : layer.objects)
        if (o.gid != 0)
          CheckGid(map, o.gid, [&] { return "object " + std::to_string(o.id) + " of layer '" + layer.name + "'"; });
    }
  }
}

// The last Fail throws, so the function needs no return after it.
TiledOrientation ParseOrientation(const fs::path& file, std::string_view name) {
  if (name == "orthogonal") return TiledOrientation::Orthogonal;
  if (name == "isometric") return TiledOrientation::Isometric;
  if (name == "staggered" || name == "hexagonal")
    TiledReadContext::Fail(file, "is a " + std::string(name) + " map; only orthogonal and isometric maps are read");
  TiledReadContext::Fail(file, "has an unknown orientation '" + std::string(name) + "'");
}

// Skips a UTF-8 byte order mark and leading white space, then looks at one character: '<' means
// XML. Anything else, an empty text included, gives false and is treated as JSON by
// ReadTileSetFile.
bool LooksLikeXml(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  const size_t first = text.find_first_not_of(" \t\r\n");
  return first != std::string_view::npos && text[first] == '<';
}

// The content chooses the parser, not the file's extension, so a tile set saved under an unusual
// name is still read.
TiledTileSet ReadTileSetFile(TiledReadContext& ctx, const fs::path& file) {
  const std::string text = ctx.ReadFile(file);
  return LooksLikeXml(text) ? ReadTsxTileSet(ctx, file, text) : ReadTsjTileSet(ctx, file, text);
}

}  // namespace engine::tiled
