#pragma once
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/color.h"
#include "engine/tilemap/tiled/tiled_map.h"

namespace engine::tiled {

// Reads the custom properties of one map object into fields, by name. A property that is
// missing leaves its field as it was (its default); one of the wrong type, or whose value does
// not parse or lies out of range, is one warning naming the file, the object's id and the
// property, and leaves the field as it was too. WarnUnknown then warns once for each property
// that no Read asked for.
//
// Types taken: a float field a "float" or an "int" (finite, within [lo, hi]); an int field an
// "int"; a bool field a "bool" ("true" / "false"); a string field a "string" or a "file"; a
// colour a "color" (or a "string") "#AARRGGBB" or "#RRGGBB" (an empty colour is unset and keeps
// the default); an enumeration a "string" naming a member, or an "int" holding its value.
class TiledPropertyReader {
 public:
  TiledPropertyReader(std::filesystem::path file, int objectId, const TiledProperties& properties);

  bool Read(std::string_view name, float& field, float lo, float hi);
  bool Read(std::string_view name, int& field, int lo, int hi);
  bool Read(std::string_view name, bool& field);
  bool Read(std::string_view name, std::string& field);
  bool Read(std::string_view name, Color& field);
  // An enumeration whose member i (value i) is named names[i].
  template <class Enum>
  bool Read(std::string_view name, Enum& field, std::initializer_list<const char*> names) {
    int value = static_cast<int>(field);
    if (!ReadMember(name, value, names)) return false;
    field = static_cast<Enum>(value);
    return true;
  }

  // Whether the object states the property at all (before it is read).
  bool Has(std::string_view name) const { return FindProperty(properties_, name) != nullptr; }

  void WarnUnknown() const;
  // "Tiled map <file>: object <id>" (the prefix of every warning).
  std::string Where() const;

 private:
  const TiledProperty* Take(std::string_view name);
  void Warn(const TiledProperty& p, const std::string& why) const;
  bool ReadMember(std::string_view name, int& value, std::initializer_list<const char*> names);

  std::filesystem::path file_;
  int objectId_;
  const TiledProperties& properties_;
  std::vector<std::string> read_;
};

// A Tiled colour "#AARRGGBB" or "#RRGGBB" (the '#' may be left out); false when it is neither.
bool ParseTiledColor(std::string_view text, Color& out);

}  // namespace engine::tiled
