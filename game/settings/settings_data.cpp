/*
 * Turns the settings into one line of JSON and back. Reading starts from the defaults and lets
 * each known key overwrite its own field, so one bad value costs only that field; other keys are
 * ignored. Complaints gather in one text, which the caller may leave out by passing null.
 */
#include "game/settings/settings_data.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace {

// Shortest text that reads back as the same float: 0.75 stays "0.75", not 0.75000000000000.
std::string FloatText(float value) {
  // 32 characters are ample for the shortest form of a float, so the error code is not looked at.
  // to_chars ignores the locale, so the decimal sign stays a point, as JSON needs.
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

void Note(std::string* problems, const std::string& line) {
  if (!problems) return;
  if (!problems->empty()) *problems += "; ";
  *problems += line;
}

void ReadBool(const nlohmann::json& object, const char* key, bool& field, std::string* problems) {
  auto it = object.find(key);
  if (it == object.end()) return;
  if (it->is_boolean()) field = it->get<bool>();
  else Note(problems, std::string("\"") + key + "\" is not true or false, default used");
}

void ReadLang(const nlohmann::json& object, SettingsData& data, std::string* problems) {
  auto it = object.find("lang");
  if (it == object.end()) return;
  using Limits = std::numeric_limits<std::int32_t>;
  // 3.0 is a floating-point value here and is refused; 3000000000 is an integer but too large.
  if (it->is_number_integer() && *it >= Limits::min() && *it <= Limits::max()) data.lang = it->get<std::int32_t>();
  else Note(problems, "\"lang\" is not a 32-bit integer, default used");
}

void ReadVolume(const nlohmann::json& object, SettingsData& data, std::string* problems) {
  auto it = object.find("volume");
  if (it == object.end()) return;
  if (!it->is_number()) {
    Note(problems, "\"volume\" is not a number, default used");
    return;
  }
  double v = it->get<double>();
  if (v >= 0 && v <= 1) {
    data.volume = static_cast<float>(v);
    return;
  }
  // 1.5 becomes 1 and -0.2 becomes 0.
  data.volume = v < 0 ? 0.0f : 1.0f;
  Note(problems, "\"volume\" is outside 0 to 1, clamped");
}

}  // namespace

SettingsData SettingsData::FirstStart() {
  SettingsData first;
  // Differs from a file that merely lacks "vsync": that one keeps the default, true.
  first.vsync = false;
  return first;
}

std::string SettingsData::ToJson() const {
  // A volume that cannot be written as a JSON number is saved as the default.
  float v = std::isfinite(volume) ? volume : SettingsData{}.volume;
  return "{\"lang\":" + std::to_string(lang) + ",\"fullscreen\":" + (fullscreen ? "true" : "false") +
         ",\"vsync\":" + (vsync ? "true" : "false") + ",\"volume\":" + FloatText(v) + "}";
}

std::optional<SettingsData> SettingsData::FromJson(std::string_view text, std::string* problems) {
  // The last argument turns exceptions off: broken text gives a discarded value instead.
  auto parsed = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) return std::nullopt;
  SettingsData data;
  ReadLang(parsed, data, problems);
  ReadBool(parsed, "fullscreen", data.fullscreen, problems);
  ReadBool(parsed, "vsync", data.vsync, problems);
  ReadVolume(parsed, data, problems);
  return data;
}
