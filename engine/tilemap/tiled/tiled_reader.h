#pragma once
// The parts the TMX and JSON readers share: the read context (root, limits, counters), the
// failure they raise, file and path handling, and the shape and layer-data steps that do not
// depend on the format. Internal to the loader.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/tilemap/tiled/tiled_map.h"
#include "engine/tilemap/tiled/tiled_map_loader.h"

namespace engine::tiled {

// Raised inside the loader and caught at its entry; `reason` names the file it concerns.
struct TiledReadError {
  std::filesystem::path file;
  std::string reason;
};

// An object as the file states it, before its outline is made.
struct TiledRawObject {
  TiledShape shape;                 // kind, id, name, type, position, size, rotation, gid, visible
  std::vector<Vector2> localPoints; // polygon or polyline points relative to the position
};

// Layer data as the file states it: text (CSV or base64), or numbers already read (XML tile
// elements, a JSON array) when the encoding is empty.
struct TiledRawData {
  std::string encoding;     // "", "csv", "base64"
  std::string compression;  // "", "zlib", "gzip", "zstd"
  std::string text;
  std::vector<uint32_t> gids;
};

// What a layer inherits from the groups holding it.
struct TiledLayerFrame {
  Vector2 offset;
  bool visible = true;
  float opacity = 1;
  int depth = 0;
  static constexpr int kMaxDepth = 32;
};

class TiledReadContext {
 public:
  TiledReadContext(std::filesystem::path root, const TiledLimits& limits);

  const TiledLimits& limits() const { return limits_; }
  [[noreturn]] static void Fail(const std::filesystem::path& file, std::string_view reason);

  // The file `reference` names, relative to the folder of `from`; refused when it is absolute
  // or its real path (links followed) lies outside the root.
  std::filesystem::path Resolve(const std::filesystem::path& from, std::string_view reference,
                                std::string_view what) const;
  // Checks that a file lies inside the root.
  void CheckInside(const std::filesystem::path& file, const std::filesystem::path& named) const;
  // The whole file, refused beyond the file-size cap.
  std::string ReadFile(const std::filesystem::path& file) const;

  // Counters against the caps, each raising the failure when passed.
  void CountLayer(const std::filesystem::path& file);
  void CountObject(const std::filesystem::path& file);
  void CountTileSet(const std::filesystem::path& file);
  void CountCells(const std::filesystem::path& file, size_t cells);
  void CountProperty(const std::filesystem::path& file);

 private:
  std::filesystem::path root_;
  TiledLimits limits_;
  int layers_ = 0;
  int objects_ = 0;
  int tileSets_ = 0;
  size_t cells_ = 0;
  int properties_ = 0;
};

// The shape of an object: its outline made from its kind, size and points, rotated about its
// position and moved by `offset`. Points beyond the cap are refused.
TiledShape MakeShape(const TiledReadContext& ctx, const std::filesystem::path& file,
                     const TiledRawObject& raw, Vector2 offset);

// Decodes a tile layer's data into exactly `expected` raw gids (or fails naming the layer).
std::vector<uint32_t> DecodeLayerData(const TiledReadContext& ctx, const std::filesystem::path& file,
                                      std::string_view layer, const TiledRawData& data,
                                      size_t expected);

// A layer of the given kind with its own attributes combined with its groups'.
TiledLayer BeginLayer(TiledReadContext& ctx, const std::filesystem::path& file,
                      TiledLayer::Kind kind, const TiledLayerFrame& frame, Vector2 ownOffset,
                      bool visible, float opacity);
// The frame a group passes to the layers it holds (refusing nesting beyond the depth cap).
TiledLayerFrame EnterGroup(const std::filesystem::path& file, const TiledLayerFrame& frame,
                           Vector2 ownOffset, bool visible, float opacity);
// Decodes a tile layer's data and appends the layer to the map.
void AddTileLayer(TiledReadContext& ctx, const std::filesystem::path& file, TiledMap& map,
                  TiledLayer layer, const TiledRawData& data);
// Makes an object's shape and appends it (to an object layer or a tile's collision group).
void AddObject(TiledReadContext& ctx, const std::filesystem::path& file,
               std::vector<TiledShape>& to, const TiledRawObject& raw, Vector2 offset);

// Completes and checks a tile set once read: columns and count from the image when missing,
// sizes positive and bounded, tiles sorted and within the count.
void FinishTileSet(const TiledReadContext& ctx, TiledTileSet& set);

// Completes and checks a tile set (its first gid set) and appends it to the map.
void AddTileSet(const TiledReadContext& ctx, TiledMap& map, TiledTileSet set);

// Checks the map's size and tile size, before its layers are read.
void CheckMapSize(const TiledReadContext& ctx, const TiledMap& map);

// Checks the whole map once read: tile-set ranges and every gid.
void FinishMap(TiledMap& map);

// Tile sets in a file of their own (.tsx or .tsj, told apart by content).
TiledTileSet ReadTileSetFile(TiledReadContext& ctx, const std::filesystem::path& file);

// Whether text is XML (else JSON), after an optional byte-order mark and white space.
bool LooksLikeXml(std::string_view text);

// The format readers.
TiledMap ReadTmxMap(TiledReadContext& ctx, const std::filesystem::path& file, const std::string& text);
TiledMap ReadJsonMap(TiledReadContext& ctx, const std::filesystem::path& file, const std::string& text);
TiledTileSet ReadTsxTileSet(TiledReadContext& ctx, const std::filesystem::path& file, const std::string& text);
TiledTileSet ReadTsjTileSet(TiledReadContext& ctx, const std::filesystem::path& file, const std::string& text);

// Orientation by its name; other names (staggered, hexagonal, unknown) fail.
TiledOrientation ParseOrientation(const std::filesystem::path& file, std::string_view name);

// The fields both formats name alike, read through a format's reader (which offers Int, Float,
// Bool, String and Type on its nodes).
template <class Reader, class Node>
void ReadMapFields(const TiledReadContext& ctx, const Reader& r, const Node& n, TiledMap& map) {
  map.orientation = ParseOrientation(map.path, r.String(n, "orientation"));
  if (r.Bool(n, "infinite", false))
    TiledReadContext::Fail(map.path, "is an infinite map; only maps of a fixed size are read");
  map.width = r.Int(n, "width");
  map.height = r.Int(n, "height");
  map.tileWidth = r.Int(n, "tilewidth");
  map.tileHeight = r.Int(n, "tileheight");
  CheckMapSize(ctx, map);
}
template <class Reader, class Node>
void ReadTileSetFields(const Reader& r, const Node& n, TiledTileSet& set) {
  set.name = r.String(n, "name");
  set.tileWidth = r.Int(n, "tilewidth");
  set.tileHeight = r.Int(n, "tileheight");
  set.tileCount = r.Int(n, "tilecount");
  set.columns = r.Int(n, "columns");
  set.margin = r.Int(n, "margin");
  set.spacing = r.Int(n, "spacing");
}
template <class Reader, class Node>
void ReadObjectFields(const Reader& r, const Node& n, TiledShape& s) {
  s.id = r.Int(n, "id");
  s.name = r.String(n, "name");
  s.type = r.Type(n);
  s.position = {r.Float(n, "x"), r.Float(n, "y")};
  s.width = r.Float(n, "width");
  s.height = r.Float(n, "height");
  s.rotation = r.Float(n, "rotation");
  s.visible = r.Bool(n, "visible", true);
}


}  // namespace engine::tiled
