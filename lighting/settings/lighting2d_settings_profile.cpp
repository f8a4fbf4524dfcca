/*
 * Turns lighting profiles into JSON text and back, and loads and saves the files that hold it.
 * VisitProfileFields drives both directions: given an ObjectReader it fills a profile, given an
 * ObjectWriter it builds the JSON. Loading narrows step by step: LoadNamed checks the name, Load
 * finds and reads the resource, and Parse falls back to defaults when TryParse gives nothing.
 * Saving writes the text ToJson builds.
 */
#include "lighting/settings/lighting2d_settings_profile.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "engine/core/debug.h"
#include "engine/core/file_io.h"
#include "engine/core/resources.h"
#include "lighting/settings/lighting2d_settings_fields.h"

using nlohmann::json;
using nlohmann::ordered_json;

namespace {

// Reads the known keys of one JSON object into fields; a value of the wrong type leaves its
// field alone, and every key that no field asked for is reported when the object is closed.
class ObjectReader {
 public:
  ObjectReader(const json& object, std::string_view source, std::string prefix)
      : object_(object), source_(source), prefix_(std::move(prefix)) {}
  // Unknown keys can only be told apart once the visitor has asked for all of its own, so the
  // check waits for destruction. The JSON object and the source text must therefore outlive the
  // reader.
  ~ObjectReader() {
    for (const auto& [key, value] : object_.items())
      if (!Known(key)) Warn("unknown key", key);
  }
  ObjectReader(const ObjectReader&) = delete;
  ObjectReader& operator=(const ObjectReader&) = delete;

  void Field(const char* key, bool& field) {
    if (const json* v = Take(key)) Assign(key, v->is_boolean(), [&] { field = v->get<bool>(); });
  }
  void Field(const char* key, int& field) {
    // A number written with a fraction, such as 2.0, is not an integer to the JSON library and
    // keeps the default; the float overload takes both 2 and 2.0.
    if (const json* v = Take(key)) Assign(key, v->is_number_integer(), [&] { field = v->get<int>(); });
  }
  void Field(const char* key, float& field) {
    if (const json* v = Take(key)) Assign(key, v->is_number(), [&] { field = v->get<float>(); });
  }
  void Field(const char* key, std::string& field) {
    if (const json* v = Take(key)) Assign(key, v->is_string(), [&] { field = v->get<std::string>(); });
  }
  // [r, g, b, a]
  void Field(const char* key, engine::Color& field) {
    const json* v = Take(key);
    if (!v) return;
    // The size is checked before any element is indexed, and all four are checked before the field
    // is touched, so [1, 0, "x", 1] leaves the whole colour as it was.
    bool ok = v->is_array() && v->size() == 4;
    for (std::size_t i = 0; ok && i < 4; ++i) ok = (*v)[i].is_number();
    Assign(key, ok, [&] { field = {(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>(), (*v)[3].get<float>()}; });
  }
  void Field(const char* key, std::vector<std::string>& field) {
    const json* v = Take(key);
    if (!v) return;
    bool ok = v->is_array();
    for (std::size_t i = 0; ok && i < v->size(); ++i) ok = (*v)[i].is_string();
    Assign(key, ok, [&] { field = v->get<std::vector<std::string>>(); });
  }
  // By member name.
  template <class E>
  void Enum(const char* key, E& field, ProfileNames<E> names) {
    const json* v = Take(key);
    if (!v) return;
    // The end iterator stands for no match, so a value that is not a string and a string that
    // names no member both end in the same wrong-type warning.
    auto match = names.end();
    if (v->is_string())
      for (auto n = names.begin(); n != names.end(); ++n)
        if (*v == n->first) match = n;
    Assign(key, match != names.end(), [&] { field = match->second; });
  }
  // A nested object read by `fill`.
  template <class Fill>
  void Group(const char* key, Fill fill) {
    const json* v = Take(key);
    if (!v) return;
    // The fill is not run, so the whole group keeps its defaults after this single warning.
    if (!v->is_object()) return Warn("wrong type for key", key);
    // The prefix grows with each level, so key "b" inside group "a" is reported as 'a.b'. The
    // nested reader reports its own unknown keys as this function returns.
    ObjectReader nested(*v, source_, prefix_ + key + ".");
    fill(nested);
  }

 private:
  const json* Take(const char* key) {
    // Recorded even when the key is absent. Only the pointer is kept, so the key text must stay
    // valid until the reader is destroyed.
    asked_.push_back(key);
    auto it = object_.find(key);
    return it == object_.end() ? nullptr : &*it;
  }
  template <class Set>
  void Assign(const char* key, bool ok, Set set) {
    if (ok)
      set();
    else
      Warn("wrong type for key", key);
  }
  bool Known(const std::string& key) const {
    for (const char* a : asked_)
      if (key == a) return true;
    return false;
  }
  void Warn(const char* what, std::string_view key) const {
    engine::Debug::LogWarning("Diziva2D: profile '" + std::string(source_) + "': " + what + " '" + prefix_ +
                              std::string(key) + "', default kept");
  }

  const json& object_;
  std::string_view source_;
  std::string prefix_;
  std::vector<const char*> asked_;
};

// Writes the fields into one JSON object in visiting order.
class ObjectWriter {
 public:
  explicit ObjectWriter(ordered_json& object) : object_(object) {}

  void Field(const char* key, bool field) { object_[key] = field; }
  void Field(const char* key, int field) { object_[key] = field; }
  // The shortest text that reads back as the same float (0.14f is written 0.14).
  void Field(const char* key, float field) { object_[key] = Shortest(field); }
  void Field(const char* key, const std::string& field) { object_[key] = field; }
  void Field(const char* key, const engine::Color& c) {
    object_[key] = {Shortest(c.r), Shortest(c.g), Shortest(c.b), Shortest(c.a)};
  }
  void Field(const char* key, const std::vector<std::string>& field) { object_[key] = field; }
  template <class E>
  void Enum(const char* key, E field, ProfileNames<E> names) {
    // A value without an entry in the table writes no key, and reading the text back then keeps
    // the default.
    for (const auto& [name, value] : names)
      if (value == field) object_[key] = name;
  }
  template <class Fill>
  void Group(const char* key, Fill fill) {
    ordered_json nested = ordered_json::object();
    ObjectWriter writer(nested);
    fill(writer);
    object_[key] = std::move(nested);
  }

 private:
  // Widening 0.14f directly would print as 0.14000000059604645. Going through the text "0.14"
  // gives the double nearest to 0.14, which prints short and narrows to the same float.
  static double Shortest(float value) {
    if (!std::isfinite(value)) return 0;  // JSON has no such numbers
    char text[32];
    auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    // to_chars writes no terminating zero, which strtod needs, hence the string in between.
    return ec == std::errc() ? std::strtod(std::string(text, end).c_str(), nullptr) : value;
  }

  ordered_json& object_;
};

}  // namespace

std::string Lighting2DSettingsProfile::ToJson() const {
  // The ordered type keeps keys in insertion order; plain json would sort them by name.
  ordered_json object = ordered_json::object();
  ObjectWriter writer(object);
  VisitProfileFields(writer, *this);
  return object.dump(2) + "\n";
}

bool Lighting2DSettingsProfile::Save(const std::filesystem::path& file) const {
  std::string why;
  if (engine::WriteAllTextAtomic(file, ToJson(), &why)) return true;
  engine::Debug::LogWarning("Diziva2D: profile '" + name + "': '" + file.string() + "' " + why);
  return false;
}

std::shared_ptr<Lighting2DSettingsProfile> Lighting2DSettingsProfile::Clone() const {
  auto copy = std::make_shared<Lighting2DSettingsProfile>(*this);
  // The member-wise copy shares the folder list through its pointer, so an edit in one profile
  // would show in the other. The list must not be null here.
  copy->atlasSettings.spriteAtlasPreloadFolders =
      std::make_shared<std::vector<std::string>>(*atlasSettings.spriteAtlasPreloadFolders);
  return copy;
}

std::shared_ptr<Lighting2DSettingsProfile> Lighting2DSettingsProfile::TryParse(std::string_view text,
                                                                               std::string_view source) {
  // With exceptions turned off, malformed text comes back as a discarded value instead of
  // throwing.
  json parsed = json::parse(text, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) return nullptr;
  auto profile = std::make_shared<Lighting2DSettingsProfile>();
  profile->name = std::string(source);
  // Declared after the parsed JSON, so it is destroyed first and its unknown-key check still reads
  // a live object.
  ObjectReader reader(parsed, source, "");
  VisitProfileFields(reader, *profile);
  return profile;
}

std::shared_ptr<Lighting2DSettingsProfile> Lighting2DSettingsProfile::Parse(std::string_view text,
                                                                            std::string_view source) {
  if (auto profile = TryParse(text, source)) return profile;
  engine::Debug::LogWarning("Diziva2D: profile '" + std::string(source) +
                            "' is not a JSON object, default settings used");
  auto profile = std::make_shared<Lighting2DSettingsProfile>();
  profile->name = std::string(source);
  return profile;
}

std::shared_ptr<Lighting2DSettingsProfile> Lighting2DSettingsProfile::Load(std::string_view path) {
  auto file = engine::Resources::Find(path, {".json"});
  if (!file) return nullptr;
  std::string why;
  auto text = engine::ReadAllText(*file, engine::kMaxReadBytes, &why);
  if (!text) {
    engine::Debug::LogWarning("Diziva2D: profile '" + file->string() + "' " + why);
    return nullptr;
  }
  // Parse does not return null, so once the file is read the caller gets a profile, even from
  // broken JSON.
  return Parse(*text, path);
}

std::shared_ptr<Lighting2DSettingsProfile> Lighting2DSettingsProfile::LoadNamed(std::string_view name) {
  // Both kinds of slash are refused, so "Sun" becomes "Profiles/Sun" while "../Sun" gives none.
  const bool plain = !name.empty() && name.find_first_of("/\\") == std::string_view::npos && name != "." && name != "..";
  return plain ? Load("Profiles/" + std::string(name)) : nullptr;
}
