/*
 * Turns a map object's custom properties, held as name, type and text, into typed fields. A Read
 * call looks its property up through Take, checks the stated type, parses the text into a local
 * value and assigns the field only when the checks have passed, so a refused property cannot leave
 * a half-written field. Take also notes the name asked for, and WarnUnknown compares those notes
 * with the object's properties, so it belongs after the last Read.
 */
#include "engine/tilemap/tiled/tiled_property_reader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/core/debug.h"
#include "engine/platform/from_chars.h"

namespace engine::tiled {

namespace {

// The number must use up the whole text: "12px" stops before the end and is refused, as is an
// empty text or a number too large for T.
template <class T>
bool ParseNumber(std::string_view text, T& out) {
  const auto [end, ec] = platform::FromChars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Used only in warnings; %g keeps six significant digits, so a long bound is shown rounded.
std::string Range(double lo, double hi) {
  char text[64];
  std::snprintf(text, sizeof text, "%g to %g", lo, hi);
  return text;
}

}  // namespace

// Leaves `out` alone unless the whole text is valid. "#FF9933" has no alpha, so the pairs fill r,
// g, b = 255, 153, 51 and alpha keeps 255, giving (1, 0.6, 0.2, 1).
bool ParseTiledColor(std::string_view text, Color& out) {
  if (text.starts_with('#')) text.remove_prefix(1);
  if (text.size() != 6 && text.size() != 8) return false;
  int bytes[4] = {255, 0, 0, 0};  // a, r, g, b
  // Six digits start at the red slot, eight at the alpha slot; the even length checked above lets
  // the loop read digits in pairs.
  const int first = text.size() == 8 ? 0 : 1;
  for (size_t i = 0; i < text.size(); i += 2) {
    const int hi = HexDigit(text[i]), lo = HexDigit(text[i + 1]);
    if (hi < 0 || lo < 0) return false;
    bytes[first + static_cast<int>(i / 2)] = hi * 16 + lo;
  }
  out = {bytes[1] / 255.0f, bytes[2] / 255.0f, bytes[3] / 255.0f, bytes[0] / 255.0f};
  return true;
}

// The properties are held by reference, so they must outlive the reader.
TiledPropertyReader::TiledPropertyReader(std::filesystem::path file, int objectId, const TiledProperties& properties)
    : file_(std::move(file)), objectId_(objectId), properties_(properties) {}

std::string TiledPropertyReader::Where() const {
  return "Tiled map " + file_.string() + ": object " + std::to_string(objectId_);
}

// The name is noted even when the object lacks the property, and before its type or value is
// judged, so a property refused with a warning is not reported again as unknown.
const TiledProperty* TiledPropertyReader::Take(std::string_view name) {
  read_.emplace_back(name);
  return FindProperty(properties_, name);
}

void TiledPropertyReader::Warn(const TiledProperty& p, const std::string& why) const {
  Debug::LogWarning(Where() + " property '" + p.name + "' " + why + "; its default stays");
}

bool TiledPropertyReader::Read(std::string_view name, float& field, float lo, float hi) {
  const TiledProperty* p = Take(name);
  if (p == nullptr) return false;
  if (p->type != "float" && p->type != "int") {
    Warn(*p, "is of type " + p->type + ", not a number");
    return false;
  }
  float value = 0;
  // NaN has to be caught here: it compares false with both bounds and would pass the range check
  // below.
  if (!ParseNumber(p->value, value) || !std::isfinite(value)) {
    Warn(*p, "'" + p->value + "' is not a finite number");
    return false;
  }
  if (value < lo || value > hi) {
    Warn(*p, "'" + p->value + "' lies outside " + Range(lo, hi));
    return false;
  }
  field = value;
  return true;
}

// Stricter than the float overload: a property of type "float" is refused even if its value is
// whole. Both bounds are allowed values.
bool TiledPropertyReader::Read(std::string_view name, int& field, int lo, int hi) {
  const TiledProperty* p = Take(name);
  if (p == nullptr) return false;
  if (p->type != "int") {
    Warn(*p, "is of type " + p->type + ", not int");
    return false;
  }
  int value = 0;
  if (!ParseNumber(p->value, value)) {
    Warn(*p, "'" + p->value + "' is not a whole number");
    return false;
  }
  if (value < lo || value > hi) {
    Warn(*p, "'" + p->value + "' lies outside " + Range(lo, hi));
    return false;
  }
  field = value;
  return true;
}

bool TiledPropertyReader::Read(std::string_view name, bool& field) {
  const TiledProperty* p = Take(name);
  if (p == nullptr) return false;
  if (p->type != "bool") {
    Warn(*p, "is of type " + p->type + ", not bool");
    return false;
  }
  if (p->value != "true" && p->value != "false") {
    Warn(*p, "'" + p->value + "' is neither true nor false");
    return false;
  }
  field = p->value == "true";
  return true;
}

bool TiledPropertyReader::Read(std::string_view name, std::string& field) {
  const TiledProperty* p = Take(name);
  if (p == nullptr) return false;
  if (p->type != "string" && p->type != "file") {
    Warn(*p, "is of type " + p->type + ", not string");
    return false;
  }
  field = p->value;
  return true;
}

bool TiledPropertyReader::Read(std::string_view name, Color& field) {
  const TiledProperty* p = Take(name);
  if (p == nullptr) return false;
  if (p->type != "color" && p->type != "string") {
    Warn(*p, "is of type " + p->type + ", not color");
    return false;
  }
  // Returns false without a warning. An empty property of type "string" does not stop here; it
  // fails to parse below and is warned about.
  if (p->value.empty() && p->type == "color") return false;  // the editor's unset colour
  Color value;
  if (!ParseTiledColor(p->value, value)) {
    Warn(*p, "'" + p->value + "' is no colour #AARRGGBB or #RRGGBB");
    return false;
  }
  field = value;
  return true;
}

// With names {"A", "B"}, the string "B" and the int 1 both give 1, while "b" and 2 are warned
// about. The match is exact, and a string holding digits is compared as a name, not read as a
// number.
bool TiledPropertyReader::ReadMember(std::string_view name, int& value, std::initializer_list<const char*> names) {
  const TiledProperty* p = Take(name);
  if (p == nullptr) return false;
  std::string members;
  for (const char* member : names) members += (members.empty() ? "" : ", ") + std::string(member);
  if (p->type == "string") {
    const auto it = std::find_if(names.begin(), names.end(), [&](const char* n) { return p->value == n; });
    if (it != names.end()) {
      value = static_cast<int>(it - names.begin());
      return true;
    }
  } else if (p->type == "int") {
    int number = 0;
    if (ParseNumber(p->value, number) && number >= 0 && number < static_cast<int>(names.size())) {
      value = number;
      return true;
    }
  } else {
    Warn(*p, "is of type " + p->type + ", not a string naming one of " + members);
    return false;
  }
  Warn(*p, "'" + p->value + "' is none of " + members);
  return false;
}

// A property only tested with Has counts as unknown, since Has takes no note of the name.
void TiledPropertyReader::WarnUnknown() const {
  for (const TiledProperty& p : properties_)
    if (std::find(read_.begin(), read_.end(), p.name) == read_.end())
      Debug::LogWarning(Where() + " has an unknown property '" + p.name + "'; it is left alone");
}

}  // namespace engine::tiled
