#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/object.h"
#include "lighting/settings/lighting2d.h"

// A set of lighting settings stored with the game's resources as a JSON object holding every
// field by its code name (groups as nested objects). Each group is the profile's own object.
class Lighting2DSettingsProfile : public engine::Object {
 public:
  RenderingPipeline renderingPipeline = RenderingPipeline::Standard;
  RenderingMode renderingMode = RenderingMode::OnRender;
  Lighting2D::SortingLayer sortingLayer;
  Lighting2D::CommonSettings commonSettings;
  Lighting2D::DayLightingSettings dayLightingSettings;
  Lighting2D::AtlasSettings atlasSettings;
  Lighting2D::LightingSourceSettings lightingSourceSettings;
  Triangulation triangulation = Triangulation::Advanced;

  // A copy with groups of its own (the preload-folder list included).
  std::shared_ptr<Lighting2DSettingsProfile> Clone() const;

  // The profile stored at a resource path. A missing resource is none, without a log line.
  // A key that is missing keeps its default; an unknown key or a value of the wrong type is a
  // warning naming the resource and the key (that field keeps its default); text that is not
  // JSON, or not an object, is one warning and a profile of defaults.
  static std::shared_ptr<Lighting2DSettingsProfile> Load(std::string_view path);
  // A profile of the resources' Profiles folder by its name ("Lighting Sun"), as Load reads it;
  // none for a name the folder does not hold or one that would reach out of it.
  static std::shared_ptr<Lighting2DSettingsProfile> LoadNamed(std::string_view name);
  // The same reading of a text already at hand; `source` names it in the warnings.
  static std::shared_ptr<Lighting2DSettingsProfile> Parse(std::string_view text, std::string_view source);
  // The same, but text that is not a JSON object gives none, without a log line (a file
  // being edited that is not whole yet).
  static std::shared_ptr<Lighting2DSettingsProfile> TryParse(std::string_view text, std::string_view source);

  // Every field by its code name, groups as nested objects, in the order Load reads them: what
  // Parse reads back as the same profile.
  std::string ToJson() const;
  // Writes ToJson() over `file` atomically (engine::WriteAllTextAtomic); false, after one warning
  // naming the file and why, when it cannot be written (the old file is then left as it was).
  bool Save(const std::filesystem::path& file) const;
};
