#pragma once
// Writes edited custom properties back into a map saved by the Tiled editor, TMX or JSON, and
// leaves the rest of the file as it was.
//
// How a caller saves (the in-game inspector does this for the lights it edited):
//
//   std::vector<TiledPropertyEdit> edits;
//   edits.push_back({objectId, "lightSize", 6.5f});                   // written as type float
//   edits.push_back({objectId, "color", engine::Color{1, 0.6f, 0.2f}});  // type color, #AARRGGBB
//   edits.push_back({0, "lightingProfile", std::string("Lighting Sun")});  // 0: the map's own
//   TiledWriteResult r = TiledMapWriter::Write(mapFile, edits);
//   if (!r.ok()) engine::Debug::LogWarning(r.error);  // the file is then untouched
//
// The object id is the one the editor gave the object (TiledShape::id; a light made from a map
// object keeps it in its TiledMapObject component, with the map's file). The value's type
// chooses the property's type; std::monostate removes the property. Either every edit is made
// or, on the first one that cannot be (an object the map does not hold, a number that is not
// finite), none is and the file stays as it was.
//
// The file is changed only through its document tree: the XML is read with its comments,
// declaration and white space and written back as read, apart from the edited <properties>;
// the JSON keeps its members' order. Layer data keeps its encoding and compression (its text is
// never decoded). The file is read and saved through engine/core/file_io: the new text goes to a
// temporary file created next to the map (never one that exists already), which then replaces
// the map in one rename, so a reader sees the old file or the new one, never a part of it. A map
// file that is a symbolic link, or no regular file, is refused. Nothing is logged: the caller
// reports `error`, which names the file.
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/color.h"
#include "engine/tilemap/tiled/tiled_map_loader.h"

namespace engine::tiled {

// bool → "bool", int → "int", float → "float", string → "string", Color → "color".
using TiledPropertyValue = std::variant<std::monostate, bool, int, float, std::string, Color>;

struct TiledPropertyEdit {
  int objectId = 0;  // the object's id in the map; 0: the map's own properties
  std::string name;
  TiledPropertyValue value;
};

struct TiledWriteResult {
  std::string error;  // empty when the file was written
  bool ok() const { return error.empty(); }
};

class TiledMapWriter {
 public:
  // Makes the edits in the map file (in order; a later edit of the same property wins).
  // `limits.maxFileBytes` bounds the file read.
  static TiledWriteResult Write(const std::filesystem::path& file, const std::vector<TiledPropertyEdit>& edits,
                                const TiledLimits& limits = {});

  // The property type the editor names for a value ("bool", "int", "float", "string",
  // "color"; "" for std::monostate).
  static const char* TypeName(const TiledPropertyValue& value);
  // A value as the editor writes it in TMX: "true", "12", "0.5", "#ff336699" (#AARRGGBB).
  static std::string ValueText(const TiledPropertyValue& value);
};

}  // namespace engine::tiled
