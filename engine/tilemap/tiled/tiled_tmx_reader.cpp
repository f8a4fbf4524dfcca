// TMX maps and TSX tile sets (the editor's XML formats), read with pugixml.
#include <pugixml.hpp>

#include <charconv>
#include <string>

#include "engine/platform/from_chars.h"
#include "engine/tilemap/tiled/tiled_reader.h"

namespace engine::tiled {

namespace fs = std::filesystem;

namespace {

// Supplies the accessors that the shared field templates call, and walks the elements both formats
// do not share. It keeps references to the context and the file path, so both must outlive it. Its
// methods are const yet still advance the context's counters.
class XmlReader {
 public:
  XmlReader(TiledReadContext& ctx, const fs::path& file) : ctx_(ctx), file_(file) {}

  // The returned node is a handle into `doc`, which the caller must keep alive while reading. The
  // text itself is copied by load_buffer.
  pugi::xml_node Parse(pugi::xml_document& doc, const std::string& text, const char* rootName) const {
    const pugi::xml_parse_result r = doc.load_buffer(text.data(), text.size());
    if (!r) Fail("is not well-formed XML (" + std::string(r.description()) + " at byte " + std::to_string(r.offset) + ")");
    pugi::xml_node root = doc.child(rootName);
    if (!root) Fail("has no <" + std::string(rootName) + "> element");
    return root;
  }

  [[noreturn]] void Fail(const std::string& why) const { TiledReadContext::Fail(file_, why); }

  template <typename T>
  T Number(pugi::xml_node n, const char* name, T fallback) const {
    const pugi::xml_attribute a = n.attribute(name);
    // Only a missing attribute takes the fallback; one that is present but unreadable fails.
    if (!a) return fallback;
    const std::string_view s = a.value();
    T value{};
    const auto [end, ec] = engine::platform::FromChars(s.data(), s.data() + s.size(), value);
    // The end check refuses trailing characters, which the conversion alone would accept: for an
    // int, "12px" stops after 12 and "32.5" at the point.
    if (ec != std::errc() || end != s.data() + s.size())
      Fail(std::string("element ").append(n.name()).append(" has a bad ").append(name).append(" '").append(s).append("'"));
    return value;
  }
  int Int(pugi::xml_node n, const char* name, int fallback = 0) const { return Number<int>(n, name, fallback); }
  float Float(pugi::xml_node n, const char* name, float fallback = 0) const { return Number<float>(n, name, fallback); }
  // Flags are read as numbers, 0 or 1; the word "true" would fail as a bad number.
  bool Bool(pugi::xml_node n, const char* name, bool fallback) const { return Int(n, name, fallback ? 1 : 0) != 0; }
  // pugixml gives an empty string for a missing attribute, so absent and empty look the same to
  // callers.
  std::string String(pugi::xml_node n, const char* name) const { return n.attribute(name).value(); }
  // The type may stand under either attribute name; "type" wins when both are present, even if it
  // is empty.
  std::string Type(pugi::xml_node n) const { return n.attribute("type") ? String(n, "type") : String(n, "class"); }
  Vector2 Offset(pugi::xml_node n) const { return {Float(n, "offsetx"), Float(n, "offsety")}; }

  TiledTileSet TileSet(pugi::xml_node ts) const;
  TiledProperties Properties(pugi::xml_node owner) const;
  void Layers(pugi::xml_node parent, TiledMap& map, const TiledLayerFrame& frame) const;

 private:
  TiledRawObject Object(pugi::xml_node o) const;
  std::vector<Vector2> Points(pugi::xml_node shape, uint32_t objectId) const;
  void Objects(pugi::xml_node group, std::vector<TiledShape>& to, Vector2 offset) const;
  void TileLayer(pugi::xml_node l, TiledMap& map, const TiledLayerFrame& frame) const;
  TiledRawData Data(pugi::xml_node data, size_t expected) const;

  TiledReadContext& ctx_;
  const fs::path& file_;
};

// Reads pairs parted by white space: "0,0 16,0 16,8" gives three points. A missing attribute gives
// none.
std::vector<Vector2> XmlReader::Points(pugi::xml_node shape, uint32_t objectId) const {
  std::vector<Vector2> points;
  std::string_view s = shape.attribute("points").value();
  const int cap = ctx_.limits().maxPolygonPoints;
  while (true) {
    const size_t start = s.find_first_not_of(" \t\r\n");
    if (start == std::string_view::npos) break;
    s.remove_prefix(start);
    // The last pair has no white space after it; the search then returns npos, which the minimum
    // turns into the rest of the text.
    const size_t end = std::min(s.find_first_of(" \t\r\n"), s.size());
    const std::string_view pair = s.substr(0, end);
    s.remove_prefix(end);
    const size_t comma = pair.find(',');
    Vector2 p;
    // The reading of each number must end exactly where its side of the pair ends, so "3,4,5" is
    // refused: y stops at the second comma.
    const bool ok = comma != std::string_view::npos &&
                    engine::platform::FromChars(pair.data(), pair.data() + comma, p.x).ptr == pair.data() + comma &&
                    engine::platform::FromChars(pair.data() + comma + 1, pair.data() + pair.size(), p.y).ptr ==
                        pair.data() + pair.size();
    if (!ok) Fail("object " + std::to_string(objectId) + " has a bad point '" + std::string(pair) + "'");
    // Checked before appending, so a list of exactly the cap passes and a longer one stops at the
    // first point too many.
    if (static_cast<int>(points.size()) >= cap)
      Fail("object " + std::to_string(objectId) + " has more than " + std::to_string(cap) + " points");
    points.push_back(p);
  }
  return points;
}

// A string holding more than one line is the element's text instead of its value; a class
// property holds properties of its own instead of a value (left empty).
TiledProperties XmlReader::Properties(pugi::xml_node owner) const {
  TiledProperties properties;
  for (pugi::xml_node p : owner.child("properties").children("property")) {
    // Counted before it is stored, so the cap also bounds the memory used.
    ctx_.CountProperty(file_);
    TiledProperty& property = properties.emplace_back();
    property.name = String(p, "name");
    if (p.attribute("type")) property.type = String(p, "type");
    if (property.type == "class") continue;
    property.value = p.attribute("value") ? String(p, "value") : p.child_value();
  }
  return properties;
}

TiledRawObject XmlReader::Object(pugi::xml_node o) const {
  TiledRawObject raw;
  TiledShape& s = raw.shape;
  ReadObjectFields(*this, o, s);
  s.properties = Properties(o);
  // Read unsigned because the flip flags occupy the highest bits: 2147483649, tile 1 with the top
  // bit set, would overflow an int. The flags are kept here and masked by later users.
  s.gid = Number<uint32_t>(o, "gid", 0);
  // The kind is told by a child element; an object with none of these keeps the default kind of
  // TiledShape. Only polygons and polylines state points, relative to the object's position, which
  // MakeShape turns into the outline.
  if (o.child("ellipse")) {
    s.kind = TiledShape::Kind::Ellipse;
  } else if (o.child("point")) {
    s.kind = TiledShape::Kind::Point;
  } else if (pugi::xml_node p = o.child("polygon")) {
    s.kind = TiledShape::Kind::Polygon;
    raw.localPoints = Points(p, s.id);
  } else if (pugi::xml_node p = o.child("polyline")) {
    s.kind = TiledShape::Kind::Polyline;
    raw.localPoints = Points(p, s.id);
  }
  return raw;
}

void XmlReader::Objects(pugi::xml_node group, std::vector<TiledShape>& to, Vector2 offset) const {
  for (pugi::xml_node o : group.children("object")) AddObject(ctx_, file_, to, Object(o), offset);
}

TiledTileSet XmlReader::TileSet(pugi::xml_node ts) const {
  TiledTileSet set;
  // For a set embedded in a map this is the map file itself.
  set.source = file_;
  ReadTileSetFields(*this, ts, set);
  if (pugi::xml_node off = ts.child("tileoffset")) set.tileOffset = {Float(off, "x"), Float(off, "y")};
  if (pugi::xml_node image = ts.child("image")) {
    // Relative to the file being read, so the picture of an external set is looked up from that
    // set's folder, not the map's.
    set.image = ctx_.Resolve(file_, image.attribute("source").value(), "image");
    set.imageWidth = Int(image, "width");
    set.imageHeight = Int(image, "height");
  }
  for (pugi::xml_node t : ts.children("tile")) {
    // Tiles are cut as rectangles from the set's one image, which leaves no place for a picture
    // per tile.
    if (t.child("image")) Fail("tile set '" + set.name + "' has tiles with images of their own (not supported)");
    TiledTile tile;
    tile.id = Int(t, "id");
    tile.type = Type(t);
    // The group's offset goes into the points, since a tile's collision list has no layer to carry
    // it.
    if (pugi::xml_node group = t.child("objectgroup")) Objects(group, tile.collision, Offset(group));
    set.tiles.push_back(std::move(tile));
  }
  // The first gid is still missing: it belongs to the map that uses the set, and ReadTmxMap fills
  // it in.
  return set;
}

TiledRawData XmlReader::Data(pugi::xml_node data, size_t expected) const {
  TiledRawData raw;
  raw.encoding = data.attribute("encoding").value();
  raw.compression = data.attribute("compression").value();
  if (data.child("chunk")) Fail("has layer data in chunks (infinite maps are not supported)");
  // Encoded text is passed on as it stands; DecodeLayerData unpacks it and checks the count.
  if (!raw.encoding.empty()) {
    raw.text = data.child_value();
    return raw;
  }
  if (!raw.compression.empty()) Fail("has compressed layer data without an encoding");
  for (pugi::xml_node t : data.children("tile")) {
    // Stops one past the expected number, 101 for a map of 100 cells: enough to show the count is
    // wrong without storing an endless list.
    if (raw.gids.size() > expected) break;  // the count check reports it
    raw.gids.push_back(Number<uint32_t>(t, "gid", 0));
  }
  return raw;
}

void XmlReader::TileLayer(pugi::xml_node l, TiledMap& map, const TiledLayerFrame& frame) const {
  TiledLayer layer = BeginLayer(ctx_, file_, TiledLayer::Kind::Tiles, frame, Offset(l), Bool(l, "visible", true),
                                Float(l, "opacity", 1));
  layer.id = Int(l, "id");
  layer.name = l.attribute("name").value();
  layer.width = Int(l, "width", map.width);
  layer.height = Int(l, "height", map.height);
  pugi::xml_node data = l.child("data");
  if (!data) Fail("layer '" + layer.name + "' has no data");
  // Taken from the map's size, not the layer's own attributes. The maximum keeps a negative size
  // from turning into a huge unsigned one.
  const size_t expected = static_cast<size_t>(std::max(map.width, 0)) * static_cast<size_t>(std::max(map.height, 0));
  AddTileLayer(ctx_, file_, map, std::move(layer), Data(data, expected));
}

// Visits children of all kinds in one pass, so layers enter the map in document order, which the
// builder uses as drawing order. Groups are flattened: their members are appended directly, with
// the group's offset, visibility and opacity carried in the frame.
void XmlReader::Layers(pugi::xml_node parent, TiledMap& map, const TiledLayerFrame& frame) const {
  for (pugi::xml_node n : parent.children()) {
    const std::string_view name = n.name();
    if (name == "layer") {
      TileLayer(n, map, frame);
    } else if (name == "objectgroup") {
      TiledLayer layer = BeginLayer(ctx_, file_, TiledLayer::Kind::Objects, frame, Offset(n),
                                    Bool(n, "visible", true), Float(n, "opacity", 1));
      layer.id = Int(n, "id");
      layer.name = n.attribute("name").value();
      // No offset here: the layer keeps its own, and adding it to the points as well would move
      // the shapes twice once the builder places the layer.
      Objects(n, layer.objects, {});
      map.layers.push_back(std::move(layer));
    } else if (name == "group") {
      // EnterGroup refuses nesting beyond its cap, which also bounds this recursion.
      Layers(n, map, EnterGroup(file_, frame, Offset(n), Bool(n, "visible", true), Float(n, "opacity", 1)));
    } else if (name == "imagelayer") {
      // Image layers are not kept but still count towards the layer cap.
      ctx_.CountLayer(file_);
    }
  }
}

}  // namespace

TiledTileSet ReadTsxTileSet(TiledReadContext& ctx, const fs::path& file, const std::string& text) {
  const XmlReader reader(ctx, file);
  // Has to live until TileSet returns; the resulting set holds its own copies.
  pugi::xml_document doc;
  return reader.TileSet(reader.Parse(doc, text, "tileset"));
}

TiledMap ReadTmxMap(TiledReadContext& ctx, const fs::path& file, const std::string& text) {
  const XmlReader reader(ctx, file);
  pugi::xml_document doc;
  const pugi::xml_node m = reader.Parse(doc, text, "map");
  TiledMap map;
  map.path = file;
  // Comes first because layers fall back on the map's size and derive their expected cell count
  // from it; the path is set before it, as failures name it.
  ReadMapFields(ctx, reader, m, map);
  map.properties = reader.Properties(m);
  for (pugi::xml_node ts : m.children("tileset")) {
    // Counted before the set is read, so a map past the cap opens no further files.
    ctx.CountTileSet(file);
    // Stated on the map's element even when the set lies in its own file, so two maps can number
    // the same set differently.
    const uint32_t firstGid = reader.Number<uint32_t>(ts, "firstgid", 1);
    TiledTileSet set = ts.attribute("source")
                           ? ReadTileSetFile(ctx, ctx.Resolve(file, ts.attribute("source").value(), "tile set"))
                           : reader.TileSet(ts);
    set.firstGid = firstGid;
    AddTileSet(ctx, map, std::move(set));
  }
  // The default frame is the top level: no offset, visible, full opacity, depth 0.
  reader.Layers(m, map, {});
  return map;
}

}  // namespace engine::tiled
