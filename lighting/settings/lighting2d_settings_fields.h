/*
 * Walks a settings profile once, giving a visitor the name of each value and a reference to it, so
 * that different visitors share one list of fields. The tables pair enumerators with text and are
 * passed along with the enumerations; nested settings are visited through a callback that receives
 * a visitor of the same type. A setting has to be listed here for the visitors to see it: a new
 * group member needs a Field or Enum line, and a new enumerator needs a row in its table.
 */
#pragma once
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "lighting/settings/lighting2d_settings_profile.h"

// The fields of a settings profile by their code names, in file order, for everything that walks
// them: the reader, the writer and the inspector. A visitor offers
//   Field(name, T& field)          for bool, int, float, std::string, engine::Color and the
//                                  list of strings,
//   Enum(name, E& field, names)    for an enumeration stored by its member's name,
//   Group(name, fill)              for a nested object, whose fields fill(visitor) visits.
template <class E>
using ProfileNames = std::span<const std::pair<const char*, E>>;

namespace profile_names {
// The tables have static storage, so a visitor may keep a span of one after the call, and as
// inline constants they exist once however many sources include them.
inline constexpr std::pair<const char*, RenderingPipeline> kPipelines[] = {
    {"Standard", RenderingPipeline::Standard}, {"Scriptable", RenderingPipeline::Scriptable}};
inline constexpr std::pair<const char*, RenderingMode> kModes[] = {{"OnPreRender", RenderingMode::OnPreRender},
                                                                   {"OnPostRender", RenderingMode::OnPostRender},
                                                                   {"OnRender", RenderingMode::OnRender}};
inline constexpr std::pair<const char*, Triangulation> kTriangulations[] = {{"Advanced", Triangulation::Advanced},
                                                                            {"Legacy", Triangulation::Legacy}};
inline constexpr std::pair<const char*, SpriteAtlasScale> kAtlasScales[] = {{"None", SpriteAtlasScale::None},
                                                                            {"X2", SpriteAtlasScale::X2}};
// The text, not the number, identifies a size: px512 has the value 2, and renumbering the
// enumerators would leave its row valid, whereas editing the text changes the name visitors are
// given.
inline constexpr std::pair<const char*, SpriteAtlasSize> kAtlasSizes[] = {{"px2048", SpriteAtlasSize::px2048},
                                                                          {"px1024", SpriteAtlasSize::px1024},
                                                                          {"px512", SpriteAtlasSize::px512},
                                                                          {"px256", SpriteAtlasSize::px256}};
// Shares four names with the atlas sizes and adds px128; the separate enumeration type keeps one
// table from being passed for the other.
inline constexpr std::pair<const char*, LightingSourceTextureSize> kTextureSizes[] = {
    {"px2048", LightingSourceTextureSize::px2048}, {"px1024", LightingSourceTextureSize::px1024},
    {"px512", LightingSourceTextureSize::px512},   {"px256", LightingSourceTextureSize::px256},
    {"px128", LightingSourceTextureSize::px128}};
inline constexpr std::pair<const char*, engine::RenderTextureFormat> kFormats[] = {
    {"ARGB32", engine::RenderTextureFormat::ARGB32},
    {"ARGBHalf", engine::RenderTextureFormat::ARGBHalf},
    {"Default", engine::RenderTextureFormat::Default},
    {"DefaultHDR", engine::RenderTextureFormat::DefaultHDR}};
}  // namespace profile_names

// P is Lighting2DSettingsProfile, or a const one for visitors that only read.
template <class V, class P>
void VisitProfileFields(V& v, P& p) {
  using namespace profile_names;
  // The explicit span drops the array length from the type, so a two-row and a five-row table
  // reach Enum in the same form.
  v.Enum("renderingPipeline", p.renderingPipeline, ProfileNames<RenderingPipeline>(kPipelines));
  v.Enum("renderingMode", p.renderingMode, ProfileNames<RenderingMode>(kModes));
  // The callbacks capture p by reference, so Group has to run fill before it returns.
  v.Group("sortingLayer", [&](V& g) {
    g.Field("Name", p.sortingLayer.Name);
    g.Field("ID", p.sortingLayer.ID);
    g.Field("Order", p.sortingLayer.Order);
  });
  v.Group("commonSettings", [&](V& g) {
    // A reference, so a writing visitor changes the profile itself and not a copy; with a const P
    // it becomes a const reference.
    auto& c = p.commonSettings;
    g.Field("darknessColor", c.darknessColor);
    g.Field("lightingResolution", c.lightingResolution);
    g.Field("hdr", c.hdr);
    g.Field("drawRooms", c.drawRooms);
    g.Field("drawOcclusion", c.drawOcclusion);
    g.Field("drawPenumbra", c.drawPenumbra);
    g.Field("drawSunPenumbra", c.drawSunPenumbra);
    g.Field("drawAdditiveLights", c.drawAdditiveLights);
    g.Field("drawHighQualityShadows", c.drawHighQualityShadows);
    g.Field("darknessBuffer", c.darknessBuffer);
  });
  v.Group("dayLightingSettings", [&](V& g) {
    auto& d = p.dayLightingSettings;
    g.Field("drawDayShadows", d.drawDayShadows);
    g.Field("sunDirection", d.sunDirection);
    g.Field("shadowDarkness", d.shadowDarkness);
    g.Field("sunPenumbra", d.sunPenumbra);
  });
  v.Group("atlasSettings", [&](V& g) {
    auto& a = p.atlasSettings;
    g.Field("lightingSpriteAtlas", a.lightingSpriteAtlas);
    g.Enum("spriteAtlasScale", a.spriteAtlasScale, ProfileNames<SpriteAtlasScale>(kAtlasScales));
    g.Enum("spriteAtlasSize", a.spriteAtlasSize, ProfileNames<SpriteAtlasSize>(kAtlasSizes));
    g.Field("spriteAtlasPreloadFoldersCount", a.spriteAtlasPreloadFoldersCount);
    // Passes the list itself, so the pointer must not be null. The const of a reading P does not
    // reach through the shared pointer, and a visitor that changes the list also changes what the
    // settings holder sees after UpdateByProfile.
    g.Field("spriteAtlasPreloadFolders", *a.spriteAtlasPreloadFolders);
  });
  v.Group("lightingSourceSettings", [&](V& g) {
    auto& s = p.lightingSourceSettings;
    g.Field("fixedLightBufferSize", s.fixedLightBufferSize);
    g.Enum("fixedLightTextureSize", s.fixedLightTextureSize, ProfileNames<LightingSourceTextureSize>(kTextureSizes));
    g.Enum("textureFormat", s.textureFormat, ProfileNames<engine::RenderTextureFormat>(kFormats));
    g.Field("lightingBufferPreload", s.lightingBufferPreload);
    g.Field("lightingBufferPreloadCount", s.lightingBufferPreloadCount);
  });
  v.Enum("triangulation", p.triangulation, ProfileNames<Triangulation>(kTriangulations));
}
