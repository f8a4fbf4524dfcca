#include "lighting/settings/lighting2d_settings_profile.h"

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "engine/core/debug.h"
#include "engine/core/resources.h"

using nlohmann::json;

namespace {

template <class E>
using Names = std::initializer_list<std::pair<const char*, E>>;

const Names<RenderingPipeline> kPipelines = {{"Standard", RenderingPipeline::Standard},
                                             {"Scriptable", RenderingPipeline::Scriptable}};
const Names<RenderingMode> kModes = {{"OnPreRender", RenderingMode::OnPreRender},
                                     {"OnPostRender", RenderingMode::OnPostRender},
                                     {"OnRender", RenderingMode::OnRender}};
const Names<Triangulation> kTriangulations = {{"Advanced", Triangulation::Advanced}, {"Legacy", Triangulation::Legacy}};
const Names<SpriteAtlasScale> kAtlasScales = {{"None", SpriteAtlasScale::None}, {"X2", SpriteAtlasScale::X2}};
const Names<SpriteAtlasSize> kAtlasSizes = {{"px2048", SpriteAtlasSize::px2048},
                                            {"px1024", SpriteAtlasSize::px1024},
                                            {"px512", SpriteAtlasSize::px512},
                                            {"px256", SpriteAtlasSize::px256}};
const Names<LightingSourceTextureSize> kTextureSizes = {{"px2048", LightingSourceTextureSize::px2048},
                                                        {"px1024", LightingSourceTextureSize::px1024},
                                                        {"px512", LightingSourceTextureSize::px512},
                                                        {"px256", LightingSourceTextureSize::px256},
                                                        {"px128", LightingSourceTextureSize::px128}};
const Names<engine::RenderTextureFormat> kFormats = {{"ARGB32", engine::RenderTextureFormat::ARGB32},
                                                     {"ARGBHalf", engine::RenderTextureFormat::ARGBHalf},
                                                     {"Default", engine::RenderTextureFormat::Default},
                                                     {"DefaultHDR", engine::RenderTextureFormat::DefaultHDR}};

// Reads the known keys of one JSON object into fields; a value of the wrong type leaves its
// field alone, and every key that no field asked for is reported when the object is closed.
class ObjectReader {
 public:
  ObjectReader(const json& object, std::string_view source, std::string prefix)
      : object_(object), source_(source), prefix_(std::move(prefix)) {}
  ~ObjectReader() {
    for (const auto& [key, value] : object_.items())
      if (!Known(key)) Warn("unknown key", key);
  }
  ObjectReader(const ObjectReader&) = delete;
  ObjectReader& operator=(const ObjectReader&) = delete;

  void Read(const char* key, bool& field) {
    if (const json* v = Take(key)) Assign(key, v->is_boolean(), [&] { field = v->get<bool>(); });
  }
  void Read(const char* key, int& field) {
    if (const json* v = Take(key)) Assign(key, v->is_number_integer(), [&] { field = v->get<int>(); });
  }
  void Read(const char* key, float& field) {
    if (const json* v = Take(key)) Assign(key, v->is_number(), [&] { field = v->get<float>(); });
  }
  void Read(const char* key, std::string& field) {
    if (const json* v = Take(key)) Assign(key, v->is_string(), [&] { field = v->get<std::string>(); });
  }
  // [r, g, b, a]
  void Read(const char* key, engine::Color& field) {
    const json* v = Take(key);
    if (!v) return;
    bool ok = v->is_array() && v->size() == 4;
    for (std::size_t i = 0; ok && i < 4; ++i) ok = (*v)[i].is_number();
    Assign(key, ok, [&] { field = {(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>(), (*v)[3].get<float>()}; });
  }
  void Read(const char* key, std::vector<std::string>& field) {
    const json* v = Take(key);
    if (!v) return;
    bool ok = v->is_array();
    for (std::size_t i = 0; ok && i < v->size(); ++i) ok = (*v)[i].is_string();
    Assign(key, ok, [&] { field = v->get<std::vector<std::string>>(); });
  }
  // By member name.
  template <class E>
  void Read(const char* key, E& field, Names<E> names) {
    const json* v = Take(key);
    if (!v) return;
    const auto* match = names.end();
    if (v->is_string())
      for (const auto* n = names.begin(); n != names.end(); ++n)
        if (*v == n->first) match = n;
    Assign(key, match != names.end(), [&] { field = match->second; });
  }
  // A nested object read by `fill`.
  template <class Fill>
  void Group(const char* key, Fill fill) {
    const json* v = Take(key);
    if (!v) return;
    if (!v->is_object()) return Warn("wrong type for key", key);
    ObjectReader nested(*v, source_, prefix_ + key + ".");
    fill(nested);
  }

 private:
  const json* Take(const char* key) {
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

void ReadProfile(ObjectReader& r, Lighting2DSettingsProfile& p) {
  r.Read("renderingPipeline", p.renderingPipeline, kPipelines);
  r.Read("renderingMode", p.renderingMode, kModes);
  r.Group("sortingLayer", [&](ObjectReader& g) {
    g.Read("Name", p.sortingLayer.Name);
    g.Read("ID", p.sortingLayer.ID);
    g.Read("Order", p.sortingLayer.Order);
  });
  r.Group("commonSettings", [&](ObjectReader& g) {
    Lighting2D::CommonSettings& c = p.commonSettings;
    g.Read("darknessColor", c.darknessColor);
    g.Read("lightingResolution", c.lightingResolution);
    g.Read("hdr", c.hdr);
    g.Read("drawRooms", c.drawRooms);
    g.Read("drawOcclusion", c.drawOcclusion);
    g.Read("drawPenumbra", c.drawPenumbra);
    g.Read("drawSunPenumbra", c.drawSunPenumbra);
    g.Read("drawAdditiveLights", c.drawAdditiveLights);
    g.Read("drawHighQualityShadows", c.drawHighQualityShadows);
    g.Read("darknessBuffer", c.darknessBuffer);
  });
  r.Group("dayLightingSettings", [&](ObjectReader& g) {
    Lighting2D::DayLightingSettings& d = p.dayLightingSettings;
    g.Read("drawDayShadows", d.drawDayShadows);
    g.Read("sunDirection", d.sunDirection);
    g.Read("shadowDarkness", d.shadowDarkness);
    g.Read("sunPenumbra", d.sunPenumbra);
  });
  r.Group("atlasSettings", [&](ObjectReader& g) {
    Lighting2D::AtlasSettings& a = p.atlasSettings;
    g.Read("lightingSpriteAtlas", a.lightingSpriteAtlas);
    g.Read("spriteAtlasScale", a.spriteAtlasScale, kAtlasScales);
    g.Read("spriteAtlasSize", a.spriteAtlasSize, kAtlasSizes);
    g.Read("spriteAtlasPreloadFoldersCount", a.spriteAtlasPreloadFoldersCount);
    g.Read("spriteAtlasPreloadFolders", *a.spriteAtlasPreloadFolders);
  });
  r.Group("lightingSourceSettings", [&](ObjectReader& g) {
    Lighting2D::LightingSourceSettings& s = p.lightingSourceSettings;
    g.Read("fixedLightBufferSize", s.fixedLightBufferSize);
    g.Read("fixedLightTextureSize", s.fixedLightTextureSize, kTextureSizes);
    g.Read("textureFormat", s.textureFormat, kFormats);
    g.Read("lightingBufferPreload", s.lightingBufferPreload);
    g.Read("lightingBufferPreloadCount", s.lightingBufferPreloadCount);
  });
  r.Read("triangulation", p.triangulation, kTriangulations);
}

}  // namespace

std::shared_ptr<Lighting2DSettingsProfile> Lighting2DSettingsProfile::Clone() const {
  auto copy = std::make_shared<Lighting2DSettingsProfile>(*this);
  copy->atlasSettings.spriteAtlasPreloadFolders =
      std::make_shared<std::vector<std::string>>(*atlasSettings.spriteAtlasPreloadFolders);
  return copy;
}

std::shared_ptr<Lighting2DSettingsProfile> Lighting2DSettingsProfile::TryParse(std::string_view text,
                                                                               std::string_view source) {
  json parsed = json::parse(text, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) return nullptr;
  auto profile = std::make_shared<Lighting2DSettingsProfile>();
  profile->name = std::string(source);
  ObjectReader reader(parsed, source, "");
  ReadProfile(reader, *profile);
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
  return Parse(*text, path);
}
