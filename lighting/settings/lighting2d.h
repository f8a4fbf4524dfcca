#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/render/render_texture.h"
#include "lighting/geometry/triangulation.h"

class Lighting2DSettingsProfile;

enum class RenderingPipeline { Standard = 0, Scriptable = 1 };
enum class RenderingMode { OnPreRender = 0, OnPostRender = 1, OnRender = 2 };
enum class SpriteAtlasScale { None = 0, X2 = 1 };
enum class SpriteAtlasSize { px2048 = 0, px1024 = 1, px512 = 2, px256 = 3 };
enum class LightingSourceTextureSize { px2048 = 0, px1024 = 1, px512 = 2, px256 = 3, px128 = 4 };

// The lighting engine's process-wide settings. Every pass reads them here; they are written
// only from a settings profile (UpdateByProfile), field by field into the same group objects,
// so a reference to a group taken earlier sees every later value.
class Lighting2D {
 public:
  Lighting2D() = delete;

  static constexpr int VERSION = 111;

  // The draw-order slot of the overlay renderer.
  struct SortingLayer {
    std::string Name;
    int ID = 0;
    int Order = 0;
  };

  struct CommonSettings {
    engine::Color darknessColor{0, 0, 0, 1};  // clear colour of the light map: unlit areas
    float lightingResolution = 1;            // screen pixels to light-map pixels
    bool hdr = false;
    bool drawRooms = true;
    bool drawOcclusion = true;
    bool drawPenumbra = true;
    bool drawSunPenumbra = true;
    bool drawAdditiveLights = true;
    bool drawHighQualityShadows = true;
    bool darknessBuffer = true;  // the light map and the overlay at all
  };

  struct DayLightingSettings {
    bool drawDayShadows = true;
    float sunDirection = -90;  // degrees
    float shadowDarkness = 1;
    float sunPenumbra = 0.5f;
  };

  struct AtlasSettings {
    bool lightingSpriteAtlas = false;
    SpriteAtlasScale spriteAtlasScale = SpriteAtlasScale::None;
    SpriteAtlasSize spriteAtlasSize = SpriteAtlasSize::px256;
    int spriteAtlasPreloadFoldersCount = 0;
    // Shared: after UpdateByProfile the holder refers to the profile's own list.
    std::shared_ptr<std::vector<std::string>> spriteAtlasPreloadFolders =
        std::make_shared<std::vector<std::string>>(1);
  };

  struct LightingSourceSettings {
    bool fixedLightBufferSize = true;
    LightingSourceTextureSize fixedLightTextureSize = LightingSourceTextureSize::px512;
    engine::RenderTextureFormat textureFormat = engine::RenderTextureFormat::ARGB32;
    bool lightingBufferPreload = false;
    int lightingBufferPreloadCount = 1;
  };

  static inline RenderingPipeline renderingPipeline = RenderingPipeline::Standard;
  static inline RenderingMode renderingMode = RenderingMode::OnRender;
  static SortingLayer sortingLayer;
  static CommonSettings commonSettings;
  static DayLightingSettings dayLightingSettings;
  static AtlasSettings atlasSettings;
  static LightingSourceSettings lightingSourceSettings;
  static inline Triangulation triangulation = Triangulation::Advanced;
  // Draws every light buffer the plain way, pass after pass as the drawing order reads, with
  // none of the fast paths that leave out what cannot show (LightingBufferPlan): for tests and
  // comparisons, off in play. No profile sets it.
  static inline bool plainLightBuffers = false;
  // The default profile once found (GetProfile).
  static inline std::shared_ptr<Lighting2DSettingsProfile> profile;

  // The resource name of the game's own profile.
  static constexpr const char* defaultProfilePath = "Profiles/Lighting Default";

  // The cached default profile, loaded on first call; none (silently) while the resource is
  // missing or not a profile, and the next call looks again.
  static Lighting2DSettingsProfile* GetProfile();
  // Copies every value of the profile into the holder; none leaves the settings as they are.
  static void UpdateByProfile(const Lighting2DSettingsProfile* profile);
  // Every setting back to its initial value, the cached profile dropped (tests, a new assets root).
  static void ResetToDefaults();
};
