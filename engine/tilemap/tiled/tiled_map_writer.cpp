/*
 * Applies property edits to a Tiled map file, carrying over its layout: XML keeps its white space
 * as nodes, JSON is printed again in a style measured from the text. Write reads the file and
 * picks one of the two paths; either one parses the text, indexes the objects by id, then checks
 * and applies the edits in order, in memory. A failed check or lookup throws EditError up to
 * Write, so the file is replaced only after all edits have succeeded. Both paths take type names
 * from TypeName and refuse the same values through CheckValue.
 */
#include "engine/tilemap/tiled/tiled_map_writer.h"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string_view>
#include <unordered_map>

#include "engine/core/file_io.h"
#include "engine/tilemap/tiled/tiled_reader.h"

namespace engine::tiled {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

// Raised while editing; caught at the entry, which adds the file's name.
struct EditError {
  std::string reason;
};

// The shortest text that reads back as the same float, whatever the locale: 0.1f gives "0.1".
// to_chars writes no terminating zero, so the string ends at r.ptr.
std::string FloatText(float v) {
  char buffer[32];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
  return std::string(buffer, r.ptr);
}

// Clamping first keeps the result within 0 to 255, which ValueText relies on for two hex digits a
// channel. A channel of 0.5 gives 127.5, rounded to 128.
int Byte(float channel) { return static_cast<int>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f)); }

// Runs before an edit touches the document. An empty name must be refused because a property
// element without a name attribute also reads as "" and would be matched by it. Infinities and NaN
// have no JSON number to stand for them.
void CheckValue(const TiledPropertyEdit& edit) {
  if (edit.name.empty()) throw EditError{"an edit of object " + std::to_string(edit.objectId) + " names no property"};
  const bool finite = std::visit(
      [](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, float>) return std::isfinite(v);
        else if constexpr (std::is_same_v<T, Color>)
          return std::isfinite(v.r) && std::isfinite(v.g) && std::isfinite(v.b) && std::isfinite(v.a);
        else return true;
      },
      edit.value);
  if (!finite)
    throw EditError{"the value of property '" + edit.name + "' of object " + std::to_string(edit.objectId) +
                    " is not a finite number"};
}

std::string MissingObject(int id) { return "holds no object " + std::to_string(id) + " to edit"; }
std::string TwiceObject(int id) { return "holds object " + std::to_string(id) + " more than once; it is not edited"; }

// ---- TMX ----

bool Blank(pugi::xml_node n) {
  // A null node has another type and so is not blank, which lets callers pass a sibling that may
  // not exist.
  if (n.type() != pugi::node_pcdata) return false;
  return std::string_view(n.value()).find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// The white space an element stands on its line with, when it has a line of its own.
std::optional<std::string> LineIndent(pugi::xml_node n) {
  const pugi::xml_node before = n.previous_sibling();
  if (!Blank(before)) return std::nullopt;
  const std::string_view space = before.value();
  // Only what follows the last line break is the indent: "\n\n  " gives two spaces. White space
  // without a break means the element shares its line with something else.
  const size_t newline = space.rfind('\n');
  if (newline == std::string_view::npos) return std::nullopt;
  return std::string(space.substr(newline + 1));
}

// A new element in `parent`, before `next` (or last), laid out like its siblings: on a line of
// its own, one step deeper than the parent, when the parent stands on a line of its own.
pugi::xml_node AddElement(pugi::xml_node parent, const char* name, pugi::xml_node next) {
  const std::optional<std::string> indent = LineIndent(parent);
  // With no indent to go by, the element goes in without any white space of its own.
  if (!indent) return next ? parent.insert_child_before(name, next) : parent.append_child(name);
  if (next) {
    const pugi::xml_node before = next.previous_sibling();
    if (!Blank(before)) return parent.insert_child_before(name, next);
    // The white space that led to `next` now leads to the new element, and a copy of it is put
    // behind, so that `next` still starts on a line of its own.
    pugi::xml_node added = parent.insert_child_after(name, before);
    parent.insert_child_after(pugi::node_pcdata, added).set_value(before.value());
    return added;
  }
  // Last: the same line break as the last element's, else one step deeper than the parent.
  pugi::xml_node lastElement = parent.last_child();
  while (lastElement && lastElement.type() != pugi::node_element) lastElement = lastElement.previous_sibling();
  const pugi::xml_node space = lastElement ? lastElement.previous_sibling() : pugi::xml_node();
  // For a parent indented by two spaces and holding no element yet, the lead is a line break and
  // three spaces.
  const std::string lead = Blank(space) ? space.value() : "\n" + *indent + " ";
  pugi::xml_node closing = parent.last_child();
  // The white space before the parent's end tag must stay the last child. A parent without any
  // gets a line break and its own indent here, so the end tag lines up with the start tag.
  if (!Blank(closing)) {
    closing = parent.append_child(pugi::node_pcdata);
    closing.set_value(("\n" + *indent).c_str());
  }
  parent.insert_child_before(pugi::node_pcdata, closing).set_value(lead.c_str());
  return parent.insert_child_before(name, closing);
}

// Removes an element with the line it stood on.
void RemoveElement(pugi::xml_node n) {
  pugi::xml_node parent = n.parent();
  // Only the white space before the element goes. What follows it stays and leads to the next
  // sibling or the end tag, so exactly one line disappears.
  if (const pugi::xml_node before = n.previous_sibling(); Blank(before)) parent.remove_child(before);
  parent.remove_child(n);
  // An element left with white space alone closes on itself again.
  bool blank = true;
  for (pugi::xml_node c : parent.children()) blank = blank && Blank(c);
  // A comment or real text among the children keeps them all as they are.
  if (blank)
    while (parent.first_child()) parent.remove_child(parent.first_child());
}

// Gives a null node when no such element exists, which AddElement takes as a request to append.
pugi::xml_node FirstElement(pugi::xml_node parent, std::string_view skip) {
  for (pugi::xml_node c : parent.children())
    if (c.type() == pugi::node_element && skip != c.name()) return c;
  return {};
}

// Sets one property of a map or object element as the editor writes it: <properties> first in
// the element (after the map's editor settings), attributes name, type (none for a string),
// value; a string of several lines is the element's text.
void SetXmlProperty(pugi::xml_node owner, const TiledPropertyEdit& edit) {
  pugi::xml_node properties = owner.child("properties");
  pugi::xml_node property;
  // The loop runs to the end, so the last property of a repeated name is the one edited, the same
  // choice FindProperty makes.
  for (pugi::xml_node p : properties.children("property"))
    if (edit.name == p.attribute("name").value()) property = p;
  // An empty value asks for removal. The <properties> element goes along once it holds no
  // property, and removing a name that is not there is no error.
  if (std::holds_alternative<std::monostate>(edit.value)) {
    if (property) RemoveElement(property);
    if (properties && !properties.child("property")) RemoveElement(properties);
    return;
  }
  if (!properties) properties = AddElement(owner, "properties", FirstElement(owner, "editorsettings"));
  if (!property) {
    property = AddElement(properties, "property", {});
    property.append_attribute("name").set_value(edit.name.c_str());
  }
  const char* type = TiledMapWriter::TypeName(edit.value);
  if (std::string_view(type) == "string") {
    property.remove_attribute("type");
  } else {
    pugi::xml_attribute t = property.attribute("type");
    // The name attribute is there to insert after: the property was either matched by a name that
    // is not empty or has just been given one.
    if (!t) t = property.insert_attribute_after("type", property.attribute("name"));
    t.set_value(type);
  }
  // The custom type, and below it the text or nested members, belonged to the old value and would
  // contradict the new one if they stayed.
  property.remove_attribute("propertytype");
  while (property.first_child()) property.remove_child(property.first_child());
  const std::string text = TiledMapWriter::ValueText(edit.value);
  if (text.find('\n') != std::string::npos) {
    // A value stands either in the attribute or in the element's text, not in both. The old text
    // is already gone, so only the attribute needs removing here.
    property.remove_attribute("value");
    property.append_child(pugi::node_pcdata).set_value(text.c_str());
  } else {
    pugi::xml_attribute v = property.attribute("value");
    if (!v) v = property.append_attribute("value");
    v.set_value(text.c_str());
  }
}

// Every object of the map's object layers (groups included) by id; tile sets are not looked in.
void IndexXmlObjects(pugi::xml_node parent, std::unordered_map<int, pugi::xml_node>& index, std::vector<int>& twice) {
  for (pugi::xml_node c : parent.children()) {
    const std::string_view name = c.name();
    if (name == "group") IndexXmlObjects(c, index, twice);
    if (name != "objectgroup") continue;
    for (pugi::xml_node o : c.children("object")) {
      const int id = o.attribute("id").as_int(0);
      // A missing id reads as 0 and is left out, since 0 in an edit means the map itself. emplace
      // keeps the first object of an id and fails on later ones, which are noted in `twice`.
      if (id > 0 && !index.emplace(id, o).second) twice.push_back(id);
    }
  }
}

// Read with everything the file holds (comments, declaration, white space, line ends as they
// are), so that it is written back as it was.
constexpr unsigned kXmlParse = (pugi::parse_default | pugi::parse_comments | pugi::parse_declaration |
                                pugi::parse_doctype | pugi::parse_pi | pugi::parse_ws_pcdata) &
                               ~(pugi::parse_eol | pugi::parse_wconv_attribute);

std::string EditXml(const std::string& text, const std::vector<TiledPropertyEdit>& edits) {
  pugi::xml_document doc;
  const pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size(), kXmlParse, pugi::encoding_utf8);
  if (!parsed) throw EditError{"is not well-formed XML (" + std::string(parsed.description()) + ")"};
  pugi::xml_node map = doc.child("map");
  if (!map) throw EditError{"has no <map> element"};
  // The nodes are handles into doc, not copies, so setting a property through the index changes
  // the document that is printed below.
  std::unordered_map<int, pugi::xml_node> objects;
  std::vector<int> twice;
  IndexXmlObjects(map, objects, twice);
  for (const TiledPropertyEdit& edit : edits) {
    CheckValue(edit);
    if (edit.objectId == 0) {
      SetXmlProperty(map, edit);
      continue;
    }
    // Must come before the lookup: the index still holds the first object of a repeated id, and
    // the edit would land there without a word. Repeated ids that no edit names do no harm.
    if (std::find(twice.begin(), twice.end(), edit.objectId) != twice.end()) throw EditError{TwiceObject(edit.objectId)};
    const auto it = objects.find(edit.objectId);
    if (it == objects.end()) throw EditError{MissingObject(edit.objectId)};
    SetXmlProperty(it->second, edit);
  }
  // The parser keeps no white space outside the map element: what lies before and after it is
  // taken from the file as it was.
  std::ostringstream out;
  // offset_debug gives the place of the element's name, one character past its '<'. It is negative
  // when pugixml has no offset to give.
  const ptrdiff_t start = map.offset_debug() - 1;
  const size_t end = text.rfind("</map>");
  if (start < 0 || static_cast<size_t>(start) >= text.size() || text[static_cast<size_t>(start)] != '<' ||
      end == std::string::npos) {
    // Taken for instance by a self-closed <map/>, which has no end tag to find. The whole document
    // is then printed from its nodes, without adding a declaration the file did not have.
    doc.save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return out.str();
  }
  out << std::string_view(text).substr(0, static_cast<size_t>(start));
  map.print(out, "", pugi::format_raw, pugi::encoding_utf8);
  // The 6 is the length of "</map>", which print has already written.
  out << std::string_view(text).substr(end + 6);
  return out.str();
}

// ---- JSON ----

Json JsonValue(const TiledPropertyValue& value) {
  // Bool, int and string become JSON's own types. A color has none, so it is written as the same
  // text as in TMX.
  return std::visit(
      [](const auto& v) -> Json {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::monostate>) return nullptr;
        // A float goes through its shortest text, so that 0.1 is written 0.1, not its double.
        else if constexpr (std::is_same_v<T, float>) return std::stod(FloatText(v));
        else if constexpr (std::is_same_v<T, Color>) return TiledMapWriter::ValueText(v);
        else return v;
      },
      value);
}

// Members in alphabetical order, as the editor writes them, stay so when one is added.
void AddMember(Json& object, const std::string& key, Json value) {
  bool sorted = true;
  const std::string* previous = nullptr;
  for (const auto& [k, v] : object.items()) {
    sorted = sorted && (previous == nullptr || *previous < k);
    previous = &k;
  }
  // Members in no particular order get the new one at the end.
  if (!sorted) {
    object[key] = std::move(value);
    return;
  }
  Json rebuilt = Json::object();
  bool placed = false;
  for (auto& [k, v] : object.items()) {
    // Inserts before the first larger key: "properties" added to "id", "name", "type" comes
    // between "name" and "type". Without a larger key it goes last, after the loop.
    if (!placed && key < k) rebuilt[key] = std::move(value), placed = true;
    rebuilt[k] = std::move(v);
  }
  if (!placed) rebuilt[key] = std::move(value);
  object = std::move(rebuilt);
}

void SetJsonProperty(Json& owner, const TiledPropertyEdit& edit) {
  auto it = owner.find("properties");
  if (it != owner.end() && !it->is_array())
    throw EditError{"keeps its properties in the form of editors before 1.2, which is not edited"};
  const bool remove = std::holds_alternative<std::monostate>(edit.value);
  if (it == owner.end()) {
    if (remove) return;
    AddMember(owner, "properties", Json::array());
    // AddMember may have rebuilt the object, so the iterator has to be looked up again.
    it = owner.find("properties");
  }
  Json& list = *it;
  Json* property = nullptr;
  for (Json& p : list)
    if (p.is_object() && p.value("name", std::string()) == edit.name) property = &p;
  if (remove) {
    // The list is contiguous, so the distance from its first element is the index to erase.
    if (property != nullptr) list.erase(list.begin() + (property - &list[0]));
    if (list.empty()) owner.erase("properties");
    return;
  }
  if (property == nullptr) {
    list.push_back({{"name", edit.name}});
    property = &list.back();
  }
  property->erase("propertytype");
  (*property)["type"] = TiledMapWriter::TypeName(edit.value);
  (*property)["value"] = JsonValue(edit.value);
}

void IndexJsonObjects(Json& layers, std::unordered_map<int, Json*>& index, std::vector<int>& twice) {
  if (!layers.is_array()) return;
  for (Json& layer : layers) {
    if (!layer.is_object()) continue;
    const Json type = layer.value("type", Json());
    if (type == "group" && layer.contains("layers")) IndexJsonObjects(layer["layers"], index, twice);
    if (type != "objectgroup" || !layer.contains("objects") || !layer["objects"].is_array()) continue;
    for (Json& o : layer["objects"]) {
      if (!o.is_object() || !o.contains("id") || !o["id"].is_number_integer()) continue;
      // Read as 64 bits and range-checked before narrowing, so that an id too large for an int is
      // skipped instead of wrapping onto another object's id.
      const int64_t id = o["id"].get<int64_t>();
      if (id > 0 && id <= INT32_MAX && !index.emplace(static_cast<int>(id), &o).second) twice.push_back(static_cast<int>(id));
    }
  }
}

// How the file lays itself out: on one line, or a member per line with this indent and colon.
struct JsonStyle {
  bool compact = false;
  std::string indent = " ";
  std::string colon = ":";
  bool finalNewline = false;

  static JsonStyle Of(std::string_view text) {
    JsonStyle style;
    style.finalNewline = !text.empty() && text.back() == '\n';
    const size_t body = text.find_last_not_of(" \t\r\n");
    // The last visible character is left out and so is any white space after it, so one line of
    // JSON with a final line break still counts as compact.
    style.compact = text.substr(0, body == std::string_view::npos ? 0 : body).find('\n') == std::string_view::npos;
    // The first member on a line of its own shows the indent step.
    for (size_t at = text.find('\n'); at != std::string_view::npos; at = text.find('\n', at + 1)) {
      const size_t start = at + 1, first = text.find_first_not_of(" \t", start);
      // Looks for a line whose first visible character is a quote with white space before it.
      // Lines that open with a brace or a number, and members at the left margin, say nothing
      // about the step.
      if (first == std::string_view::npos || text[first] != '"' || first == start) continue;
      style.indent = std::string(text.substr(start, first - start));
      break;
    }
    // The first colon right behind a closing quote decides for the whole file.
    const size_t colon = text.find("\":");
    if (colon != std::string_view::npos && colon + 2 < text.size() && text[colon + 2] == ' ') style.colon = ": ";
    return style;
  }
};

// A member per line; lists of plain values (layer data, points' numbers) on one line.
void PrintJson(const Json& j, const JsonStyle& style, int depth, std::string& out) {
  auto newline = [&](int d) {
    out += '\n';
    for (int i = 0; i < d; ++i) out += style.indent;
  };
  if (j.is_object() && !j.empty()) {
    out += '{';
    bool first = true;
    for (const auto& [k, v] : j.items()) {
      if (!first) out += ',';
      first = false;
      newline(depth + 1);
      // dump puts the quotes around the key and escapes what needs it.
      out += Json(k).dump() + style.colon;
      PrintJson(v, style, depth + 1, out);
    }
    newline(depth);
    out += '}';
  } else if (j.is_array() && !j.empty()) {
    // Without objects or lists inside, [1, 2, 3] stays on one line. A single nested one is enough
    // to put each element on its own line.
    const bool plain = std::none_of(j.begin(), j.end(), [](const Json& e) { return e.is_structured(); });
    out += '[';
    for (size_t i = 0; i < j.size(); ++i) {
      if (i > 0) out += plain ? ", " : ",";
      if (!plain) newline(depth + 1);
      PrintJson(j[i], style, depth + 1, out);
    }
    if (!plain) newline(depth);
    out += ']';
  } else {
    // Plain values, and also empty objects and lists, which come out as {} and [] with no line
    // break inside.
    out += j.dump();
  }
}

std::string EditJson(const std::string& text, const std::vector<TiledPropertyEdit>& edits) {
  // With exceptions turned off, a syntax error gives a discarded value, reported through EditError
  // like the other refusals.
  Json doc = Json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) throw EditError{"is not a JSON object"};
  std::unordered_map<int, Json*> objects;
  std::vector<int> twice;
  if (doc.contains("layers")) IndexJsonObjects(doc["layers"], objects, twice);
  for (const TiledPropertyEdit& edit : edits) {
    CheckValue(edit);
    if (edit.objectId == 0) {
      SetJsonProperty(doc, edit);
      continue;
    }
    if (std::find(twice.begin(), twice.end(), edit.objectId) != twice.end()) throw EditError{TwiceObject(edit.objectId)};
    const auto it = objects.find(edit.objectId);
    if (it == objects.end()) throw EditError{MissingObject(edit.objectId)};
    SetJsonProperty(*it->second, edit);
  }
  // Measured on the text as read, since the parsed document no longer knows its white space.
  const JsonStyle style = JsonStyle::Of(text);
  std::string out;
  if (style.compact) out = doc.dump();
  else PrintJson(doc, style, 0, out);
  if (style.finalNewline) out += '\n';
  return out;
}

}  // namespace

const char* TiledMapWriter::TypeName(const TiledPropertyValue& value) {
  // Indexed by the variant's active alternative, so the names must keep the order of
  // TiledPropertyValue's types. A type added there needs its name here, or the index runs past the
  // end.
  static constexpr const char* kNames[] = {"", "bool", "int", "float", "string", "color"};
  return kNames[value.index()];
}

std::string TiledMapWriter::ValueText(const TiledPropertyValue& value) {
  return std::visit(
      [](const auto& v) -> std::string {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::monostate>) return {};
        else if constexpr (std::is_same_v<T, bool>) return v ? "true" : "false";
        else if constexpr (std::is_same_v<T, int>) return std::to_string(v);
        else if constexpr (std::is_same_v<T, float>) return FloatText(v);
        else if constexpr (std::is_same_v<T, std::string>) return v;
        else {
          // Room for '#', eight digits and the terminating zero. Alpha comes first: opaque red is
          // "#ffff0000".
          char hex[10];
          std::snprintf(hex, sizeof hex, "#%02x%02x%02x%02x", Byte(v.a), Byte(v.r), Byte(v.g), Byte(v.b));
          return hex;
        }
      },
      value);
}

TiledWriteResult TiledMapWriter::Write(const fs::path& file, const std::vector<TiledPropertyEdit>& edits,
                                       const TiledLimits& limits) {
  TiledWriteResult result;
  try {
    // A link is not replaced by a file of its own: the map it names would go on unedited.
    if (IsSymbolicLink(file)) throw EditError{"is a symbolic link; only a regular file is written"};
    std::string why;
    const std::optional<std::string> text = ReadAllText(file, limits.maxFileBytes, &why);
    if (!text) throw EditError{why};
    const std::string edited = LooksLikeXml(*text) ? EditXml(*text, edits) : EditJson(*text, edits);
    // The file is written only when the text has changed.
    if (edited != *text && !WriteAllTextAtomic(file, edited, &why)) throw EditError{why};
  } catch (const EditError& e) {
    result.error = "Tiled map " + file.string() + ": " + e.reason;
  } catch (const std::bad_alloc&) {
    result.error = "Tiled map " + file.string() + ": does not fit in memory";
  } catch (const std::exception& e) {
    // Reached, for example, when nlohmann's dump meets an edited string that is not valid UTF-8.
    result.error = "Tiled map " + file.string() + ": cannot be written (" + e.what() + ")";
  }
  return result;
}

}  // namespace engine::tiled
