#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/rect.h"
#include "engine/core/vector.h"

namespace engine::tiled {

// A map saved by the Tiled editor, as loaded (TiledMapLoader). Every length and position is in
// the editor's pixels with its axes: x to the right, y DOWN, row 0 the top row. Building engine
// objects from it (TiledTilemapBuilder) turns y up.

enum class TiledOrientation { Orthogonal, Isometric };

// A cell's global tile id carries three flip bits on top (and a fourth one, the hexagonal
// 120° rotation, which is cleared and ignored). Clear them before looking the tile up.
inline constexpr uint32_t kTiledFlipHorizontal = 0x80000000u;
inline constexpr uint32_t kTiledFlipVertical = 0x40000000u;
inline constexpr uint32_t kTiledFlipDiagonal = 0x20000000u;
inline constexpr uint32_t kTiledRotateHexagonal = 0x10000000u;
inline constexpr uint32_t kTiledGidMask = 0x0FFFFFFFu;

// A cell's raw gid split into the tile id (0: empty cell) and its flips. The diagonal flip
// swaps x and y and is applied first, then the horizontal and vertical ones.
struct TiledCell {
  uint32_t gid = 0;
  bool flipHorizontal = false;
  bool flipVertical = false;
  bool flipDiagonal = false;

  static constexpr TiledCell Decode(uint32_t raw) {
    return {raw & kTiledGidMask, (raw & kTiledFlipHorizontal) != 0, (raw & kTiledFlipVertical) != 0,
            (raw & kTiledFlipDiagonal) != 0};
  }
  constexpr bool empty() const { return gid == 0; }
};

// A custom property as the file states it: its name, its type as the editor names it ("string",
// "int", "float", "bool", "color", "file", "object", "class"; "string" when the file names none)
// and its value as text (a JSON number or truth value in its JSON spelling; empty for a class).
// What the value means is up to whoever reads it.
struct TiledProperty {
  std::string name;
  std::string type = "string";
  std::string value;
};
using TiledProperties = std::vector<TiledProperty>;

// The last property of that name (the editor writes each name once), or nullptr.
const TiledProperty* FindProperty(const TiledProperties& properties, std::string_view name);

// A shape of an object layer, or of a tile's collision group. `points` is its outline with the
// object's rotation applied, in the coordinates of its owner (map pixels for an object layer,
// without the layer offset, which moves the layer as a whole as it does a tile layer; pixels
// from the tile's top-left corner for a collision shape, its group's offset added).
// Rectangles give their 4 corners, ellipses a polygon of kEllipseSegments corners, tile objects
// (an object with a gid) the rectangle of their tile. Polylines are open, every other kind closed.
struct TiledShape {
  enum class Kind { Rectangle, Ellipse, Polygon, Polyline, Point };
  static constexpr int kEllipseSegments = 16;

  Kind kind = Kind::Rectangle;
  int id = 0;
  std::string name;
  std::string type;  // the editor's "type" (or "class")
  Vector2 position;  // the object's x, y (owner coordinates)
  float width = 0, height = 0;
  float rotation = 0;  // degrees, clockwise in the editor's y-down view
  bool visible = true;
  uint32_t gid = 0;  // raw gid (flip bits kept) of a tile object, else 0
  std::vector<Vector2> points;
  TiledProperties properties;

  bool closed() const { return kind != Kind::Polyline && kind != Kind::Point; }
};

// What a tile set says about one of its tiles beyond its picture.
struct TiledTile {
  int id = 0;  // local id within its tile set
  std::string type;
  std::vector<TiledShape> collision;  // from the tile's object group, tile pixels
};

struct TiledTileSet {
  uint32_t firstGid = 1;
  std::string name;
  std::filesystem::path source;  // the file it was read from (the map itself when embedded)
  int tileWidth = 0, tileHeight = 0;
  int tileCount = 0;
  int columns = 0;
  int margin = 0, spacing = 0;
  Vector2 tileOffset;               // pixels, the editor's drawing offset of every tile
  std::filesystem::path image;      // resolved against the tile set's file, inside the root
  int imageWidth = 0, imageHeight = 0;
  std::vector<TiledTile> tiles;     // only tiles with extra data, sorted by id

  // Whether a gid (flips cleared) belongs to this set.
  bool Contains(uint32_t gid) const {
    return gid >= firstGid && gid - firstGid < static_cast<uint32_t>(tileCount);
  }
  // The tile's rectangle in the image, in pixels from its TOP-left corner.
  Rect TileRect(int localId) const;
  // Extra data of a tile, or nullptr.
  const TiledTile* FindTile(int localId) const;
};

struct TiledLayer {
  enum class Kind { Tiles, Objects };

  Kind kind = Kind::Tiles;
  int id = 0;
  std::string name;
  Vector2 offset;  // screen pixels (x right, y down), group offsets added
  bool visible = true;  // false when it or a group holding it is hidden
  float opacity = 1;    // group opacities multiplied in

  // Tiles: width × height raw gids (flip bits kept), row-major, row 0 the top row.
  int width = 0, height = 0;
  std::vector<uint32_t> gids;
  // Objects.
  std::vector<TiledShape> objects;

  uint32_t RawGid(int x, int y) const { return gids[static_cast<size_t>(y) * width + x]; }
  TiledCell Cell(int x, int y) const { return TiledCell::Decode(RawGid(x, y)); }
};

struct TiledMap {
  std::filesystem::path path;  // the map file
  TiledOrientation orientation = TiledOrientation::Orthogonal;
  int width = 0, height = 0;          // cells
  int tileWidth = 0, tileHeight = 0;  // pixels of a cell
  std::vector<TiledTileSet> tileSets; // by ascending first gid
  std::vector<TiledLayer> layers;     // in drawing order (bottom first), groups flattened
  TiledProperties properties;         // the map's own

  // The tile set holding a gid (flips cleared), or nullptr for 0 or an unknown gid.
  const TiledTileSet* TileSetFor(uint32_t gid) const;
};

}  // namespace engine::tiled
