// JSON maps (.tmj / .json) and tile sets (.tsj), read with nlohmann-json.
#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <string>

#include "engine/tilemap/tiled/tiled_reader.h"

namespace engine::tiled {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Reads one JSON document into the Tiled structures. The small getters share one rule: a missing
// or null member gives the fallback, while a member of the wrong type or out of range ends the
// read through Fail. The methods are const and leave their results in return values, the map
// passed in and the counts kept by ctx_. The getters are public because the reader is also handed
// to ReadObjectFields, ReadTileSetFields and ReadMapFields.
class JsonReader {
 public:
  JsonReader(TiledReadContext& ctx, const fs::path& file) : ctx_(ctx), file_(file) {}

  // The false argument makes the parser return a discarded value instead of throwing, and that is
  // tested first so broken text gets its own message. Find and Array hand out pointers and
  // references into the document, so the caller must keep the result alive while reading from it.
  json Parse(const std::string& text) const {
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded()) Fail("is not valid JSON");
    if (!doc.is_object()) Fail("does not hold a JSON object");
    return doc;
  }

  // Does not return, so the code after a failed check can rely on the check having passed.
  [[noreturn]] void Fail(const std::string& why) const { TiledReadContext::Fail(file_, why); }

  // A null member counts as missing. Asking a value that is no object, such as a number in a list
  // of layers, fails rather than giving null.
  const json* Find(const json& j, const char* key) const {
    if (!j.is_object()) Fail("has a value that should be an object");
    const auto it = j.find(key);
    return it == j.end() || it->is_null() ? nullptr : &*it;
  }
  // The library stores non-negative whole numbers as unsigned, and is_number_integer is true for
  // those too, so the unsigned case is tested first. That case checks only hi, which is enough
  // while lo is 0 or less, as in both callers.
  int64_t Whole(const json& v, const char* key, int64_t lo, int64_t hi) const {
    bool inRange = false;
    int64_t value = 0;
    if (v.is_number_unsigned()) {
      inRange = v.get<uint64_t>() <= static_cast<uint64_t>(hi);
      value = inRange ? static_cast<int64_t>(v.get<uint64_t>()) : 0;
    } else if (v.is_number_integer()) {
      value = v.get<int64_t>();
      inRange = value >= lo && value <= hi;
    } else if (v.is_number_float()) {
      const double d = v.get<double>();
      // 3.0 passes and 3.5 fails. The range tests must stay ahead of the cast, because casting a
      // double too large for int64_t is undefined.
      inRange = d >= static_cast<double>(lo) && d <= static_cast<double>(hi) && d == static_cast<double>(static_cast<int64_t>(d));
      value = inRange ? static_cast<int64_t>(d) : 0;
    }
    if (!inRange) Fail("has a " + std::string(key) + " that is not a whole number in range");
    return value;
  }
  int Int(const json& j, const char* key, int fallback = 0) const {
    const json* v = Find(j, key);
    return v ? static_cast<int>(Whole(*v, key, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()))
             : fallback;
  }
  // Takes the full 32 bits, since a gid can have its high bits set: 2147483649 (0x80000001) passes
  // here but would be out of range for Int.
  uint32_t Gid(const json& v, const char* key) const { return static_cast<uint32_t>(Whole(v, key, 0, 0xFFFFFFFFll)); }
  float Float(const json& j, const char* key, float fallback = 0) const {
    const json* v = Find(j, key);
    if (!v) return fallback;
    // Beyond ±1e30 a float would overflow; such a value is no place on a map.
    const double d = v->is_number() ? v->get<double>() : std::numeric_limits<double>::quiet_NaN();
    // Written as a negated <= so that NaN, which stands for a value that is no number, fails too;
    // a test for > 1e30 would let it through.
    if (!(std::abs(d) <= 1e30)) Fail("has a " + std::string(key) + " that is not a number in range");
    return static_cast<float>(d);
  }
  // Strict: 1 or "true" in place of true fails.
  bool Bool(const json& j, const char* key, bool fallback) const {
    const json* v = Find(j, key);
    if (!v) return fallback;
    if (!v->is_boolean()) Fail("has a " + std::string(key) + " that is not true or false");
    return v->get<bool>();
  }
  std::string String(const json& j, const char* key) const {
    const json* v = Find(j, key);
    if (!v) return {};
    if (!v->is_string()) Fail("has a " + std::string(key) + " that is not a string");
    return v->get<std::string>();
  }
  const json& Array(const json& j, const char* key) const {
    // Static, so the reference returned for a missing list stays valid and loops over it simply
    // run zero times.
    static const json empty = json::array();
    const json* v = Find(j, key);
    if (!v) return empty;
    if (!v->is_array()) Fail("has a " + std::string(key) + " that is not a list");
    return *v;
  }
  Vector2 Offset(const json& j) const { return {Float(j, "offsetx"), Float(j, "offsety")}; }
  // The class name may stand under either key; "type" wins when both are present.
  std::string Type(const json& j) const { return Find(j, "type") ? String(j, "type") : String(j, "class"); }

  TiledTileSet TileSet(const json& ts) const;
  TiledProperties Properties(const json& owner) const;
  void Layers(const json& list, TiledMap& map, const TiledLayerFrame& frame) const;

 private:
  TiledRawObject Object(const json& o) const;
  std::vector<Vector2> Points(const json& list, uint32_t objectId) const;
  void Objects(const json& group, std::vector<TiledShape>& to, Vector2 offset) const;
  void TileLayer(const json& l, TiledMap& map, const TiledLayerFrame& frame) const;
  void Layer(const json& l, TiledMap& map, const TiledLayerFrame& frame) const;

  // Both references are borrowed: the context and the path must outlive the reader.
  TiledReadContext& ctx_;
  const fs::path& file_;
};

std::vector<Vector2> JsonReader::Points(const json& list, uint32_t objectId) const {
  if (!list.is_array()) Fail("object " + std::to_string(objectId) + " has points that are not a list");
  // The size is checked before a point is copied, so an oversized list costs no further memory. A
  // list of exactly maxPolygonPoints passes.
  if (static_cast<int64_t>(list.size()) > ctx_.limits().maxPolygonPoints)
    Fail("object " + std::to_string(objectId) + " has more than " + std::to_string(ctx_.limits().maxPolygonPoints) +
         " points");
  std::vector<Vector2> points;
  for (const json& p : list) points.push_back({Float(p, "x"), Float(p, "y")});
  return points;
}

// Values other than strings keep their JSON spelling; a class property's value (an object of
// members) is left empty. Editors before 1.2 wrote an object of names and values instead of the
// list, with the types in "propertytypes" beside it.
TiledProperties JsonReader::Properties(const json& owner) const {
  TiledProperties properties;
  auto add = [&](std::string name, std::string type, const json* value) {
    // Counted before it is stored, so both spellings of the list go through the same count.
    ctx_.CountProperty(file_);
    TiledProperty& property = properties.emplace_back();
    property.name = std::move(name);
    property.type = std::move(type);
    // The name and type are kept even when the value is left empty.
    if (value == nullptr || property.type == "class" || value->is_structured()) return;
    // A string is taken as it is, because dump would put quotes around it and escape it; true
    // becomes "true" and 1.5 becomes "1.5".
    property.value = value->is_string() ? value->get<std::string>() : value->dump();
  };
  const json* list = Find(owner, "properties");
  if (list != nullptr && list->is_object()) {
    const json* types = Find(owner, "propertytypes");
    // The library keeps object members sorted by name, so properties in this form arrive in name
    // order rather than file order. One without a usable entry in the types becomes a "string".
    for (const auto& [name, value] : list->items()) {
      const json* type = types != nullptr && types->is_object() ? Find(*types, name.c_str()) : nullptr;
      add(name, type != nullptr && type->is_string() ? type->get<std::string>() : "string", &value);
    }
    return properties;
  }
  for (const json& p : Array(owner, "properties"))
    add(String(p, "name"), Find(p, "type") ? String(p, "type") : "string", Find(p, "value"));
  return properties;
}

TiledRawObject JsonReader::Object(const json& o) const {
  TiledRawObject raw;
  TiledShape& s = raw.shape;
  // The common fields come first, since Points names s.id in its errors.
  ReadObjectFields(*this, o, s);
  s.properties = Properties(o);
  if (const json* gid = Find(o, "gid")) s.gid = Gid(*gid, "gid");
  // The first match decides: an object marked as an ellipse ignores a polygon beside it, while
  // "ellipse": false counts as unmarked. With no match the kind stays as it was.
  if (Bool(o, "ellipse", false)) {
    s.kind = TiledShape::Kind::Ellipse;
  } else if (Bool(o, "point", false)) {
    s.kind = TiledShape::Kind::Point;
  } else if (const json* p = Find(o, "polygon")) {
    s.kind = TiledShape::Kind::Polygon;
    raw.localPoints = Points(*p, s.id);
  } else if (const json* p = Find(o, "polyline")) {
    s.kind = TiledShape::Kind::Polyline;
    raw.localPoints = Points(*p, s.id);
  }
  return raw;
}

// Appends to the list given, which is a tile's collision shapes or an object layer's objects; the
// offset is passed on with each object.
void JsonReader::Objects(const json& group, std::vector<TiledShape>& to, Vector2 offset) const {
  for (const json& o : Array(group, "objects")) AddObject(ctx_, file_, to, Object(o), offset);
}

// Serves tile sets embedded in a map as well as those in their own file. Image paths resolve
// against file_, which is the map's path for an embedded set. firstGid is left to ReadJsonMap, as
// it belongs to the map's entry.
TiledTileSet JsonReader::TileSet(const json& ts) const {
  TiledTileSet set;
  set.source = file_;
  ReadTileSetFields(*this, ts, set);
  if (const json* off = Find(ts, "tileoffset")) set.tileOffset = {Float(*off, "x"), Float(*off, "y")};
  if (Find(ts, "image")) {
    set.image = ctx_.Resolve(file_, String(ts, "image"), "image");
    set.imageWidth = Int(ts, "imagewidth");
    set.imageHeight = Int(ts, "imageheight");
  }
  for (const json& t : Array(ts, "tiles")) {
    // The gids of a set are cut from one shared picture here, so a tile bringing its own stops the
    // read.
    if (Find(t, "image")) Fail("tile set '" + set.name + "' has tiles with images of their own (not supported)");
    TiledTile tile;
    tile.id = Int(t, "id");
    tile.type = Type(t);
    // The group's own offset goes along with its shapes, as there is no layer to carry it.
    if (const json* group = Find(t, "objectgroup")) Objects(*group, tile.collision, Offset(*group));
    set.tiles.push_back(std::move(tile));
  }
  return set;
}

// Gathers the layer's fields and its raw cell data, then leaves decoding and checking to
// AddTileLayer. Data arrives either as a string, passed on undecoded with its encoding and
// compression, or as a list of gids read here.
void JsonReader::TileLayer(const json& l, TiledMap& map, const TiledLayerFrame& frame) const {
  TiledLayer layer = BeginLayer(ctx_, file_, TiledLayer::Kind::Tiles, frame, Offset(l), Bool(l, "visible", true),
                                Float(l, "opacity", 1));
  layer.id = Int(l, "id");
  layer.name = String(l, "name");
  layer.width = Int(l, "width", map.width);
  layer.height = Int(l, "height", map.height);
  if (Find(l, "chunks")) Fail("has layer data in chunks (infinite maps are not supported)");
  const json* data = Find(l, "data");
  if (!data) Fail("layer '" + layer.name + "' has no data");
  TiledRawData raw;
  raw.encoding = Find(l, "encoding") ? String(l, "encoding") : "csv";
  raw.compression = String(l, "compression");
  if (data->is_string()) {
    raw.text = data->get<std::string>();
  } else if (data->is_array() && raw.encoding == "csv" && raw.compression.empty()) {
    // With a list the gids are already numbers, so the encoding is emptied: there is no text left
    // to decode.
    raw.encoding.clear();
    const size_t expected = static_cast<size_t>(map.width) * static_cast<size_t>(map.height);
    for (const json& g : *data) {
      // Reading stops one past the expected count, which is enough to show that the list is too
      // long: a 2 × 2 map keeps at most 5 gids however many follow.
      if (raw.gids.size() > expected) break;  // the count check reports it
      raw.gids.push_back(Gid(g, "gid"));
    }
  } else {
    // Reached by a list that claims an encoding other than csv or a compression, and by data that
    // is neither string nor list.
    Fail("layer '" + layer.name + "' has data that does not match its encoding");
  }
  AddTileLayer(ctx_, file_, map, std::move(layer), raw);
}

void JsonReader::Layer(const json& l, TiledMap& map, const TiledLayerFrame& frame) const {
  const std::string type = String(l, "type");
  if (type == "tilelayer") {
    TileLayer(l, map, frame);
  } else if (type == "objectgroup") {
    TiledLayer layer = BeginLayer(ctx_, file_, TiledLayer::Kind::Objects, frame, Offset(l), Bool(l, "visible", true),
                                  Float(l, "opacity", 1));
    layer.id = Int(l, "id");
    layer.name = String(l, "name");
    // The layer's offset already went to BeginLayer, so the objects get none of their own here.
    Objects(l, layer.objects, {});
    map.layers.push_back(std::move(layer));
  } else if (type == "group") {
    // A group adds no layer itself: its children join map.layers in place, in file order, with the
    // frame that EnterGroup makes from the group's offset, visibility and opacity.
    Layers(Array(l, "layers"), map, EnterGroup(file_, frame, Offset(l), Bool(l, "visible", true), Float(l, "opacity", 1)));
  } else if (type == "imagelayer") {
    // Picture layers are not stored, but they still count as layers.
    ctx_.CountLayer(file_);
  } else {
    Fail("has a layer of unknown type '" + type + "'");
  }
}

void JsonReader::Layers(const json& list, TiledMap& map, const TiledLayerFrame& frame) const {
  for (const json& l : list) Layer(l, map, frame);
}

}  // namespace

TiledTileSet ReadTsjTileSet(TiledReadContext& ctx, const fs::path& file, const std::string& text) {
  const JsonReader reader(ctx, file);
  const json doc = reader.Parse(text);
  return reader.TileSet(doc);
}

TiledMap ReadJsonMap(TiledReadContext& ctx, const fs::path& file, const std::string& text) {
  const JsonReader reader(ctx, file);
  const json doc = reader.Parse(text);
  // A document without a "type" is accepted; only a different one is refused.
  if (reader.Find(doc, "type") && reader.String(doc, "type") != "map") reader.Fail("is not a Tiled map");
  TiledMap map;
  map.path = file;
  // The map's own fields must be in before the layers are read, because TileLayer takes the map's
  // size as its default and for the expected gid count.
  ReadMapFields(ctx, reader, doc, map);
  map.properties = reader.Properties(doc);
  for (const json& ts : reader.Array(doc, "tilesets")) {
    ctx.CountTileSet(file);
    const uint32_t firstGid = reader.Find(ts, "firstgid") ? reader.Gid(*reader.Find(ts, "firstgid"), "firstgid") : 1;
    // A set with a "source" is read from its own file, found relative to the map; otherwise the
    // entry itself holds the set.
    TiledTileSet set = reader.Find(ts, "source")
                           ? ReadTileSetFile(ctx, ctx.Resolve(file, reader.String(ts, "source"), "tile set"))
                           : reader.TileSet(ts);
    // Set after reading, since the number comes from the map's entry even when the rest comes from
    // another file; without one it is 1.
    set.firstGid = firstGid;
    AddTileSet(ctx, map, std::move(set));
  }
  reader.Layers(reader.Array(doc, "layers"), map, {});
  return map;
}

}  // namespace engine::tiled
