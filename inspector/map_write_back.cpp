/*
 * Writes lights and lit sprites edited in the inspector back into the map files their objects came
 * from. Remember takes a baseline of an item's properties before it is edited; Save reads the same
 * properties again, sends the differences to the map writer grouped by file, and makes the new
 * values the baseline where the write succeeded. Both readings go through PropertiesOf, so names
 * and value forms match and can be compared one by one.
 */
#include "inspector/map_write_back.h"

#include <algorithm>
#include <map>

#include "engine/core/game_object.h"
#include "engine/tilemap/tiled/tiled_map_object.h"
#include "game/gameplay/light_flicker.h"
#include "inspector/enum_names.h"
#include "lighting/settings/lighting2d_settings_fields.h"
#include "lighting/source/lighting_source_2d.h"
#include "lighting/sprite/lighting_sprite_renderer_2d.h"

namespace {

using namespace enum_names;
using engine::tiled::TiledMapObject;
using engine::tiled::TiledPropertyEdit;
using Properties = MapWriteBack::Properties;

void LightProperties(const LightingSource2D& l, Properties& p) {
  // A flicker moves lightAlpha every frame about the strength the light started with.
  const LightFlicker* flicker = l.gameObject()->GetComponent<LightFlicker>();
  p.push_back({"color", l.lightColor});
  // With a flicker, its own base strength is read; the light's passing value would differ from the
  // baseline without an edit.
  p.push_back({"lightAlpha", flicker ? flicker->lightAlpha : l.lightAlpha});
  p.push_back({"lightSize", l.lightSize});
  p.push_back({"lightCoreSize", l.lightCoreSize});
  // Enum values go in as their names, copied into a string so the property owns its text.
  p.push_back({"textureSize", std::string(NameOf(profile_names::kTextureSizes, l.textureSize))});
  p.push_back({"enableCollisions", l.enableCollisions});
  p.push_back({"rotationEnabled", l.rotationEnabled});
  p.push_back({"additive", l.additive});
  p.push_back({"additive_alpha", l.additive_alpha});
  p.push_back({"whenInsideCollider", std::string(NameOf(kInside, l.whenInsideCollider))});
  p.push_back({"disableWhenInvisible", l.disableWhenInvisible});
  p.push_back({"spriteFlipX", l.spriteFlipX});
  p.push_back({"spriteFlipY", l.spriteFlipY});
  p.push_back({"sortingOrder", l.sortingOrder});
  p.push_back({"sortingLayer", l.sortingLayer});
  p.push_back({"occlusionSize", l.occlusionSize});
  // A map object gives its light one layer.
  if (!l.layerSetting.empty() && l.layerSetting.front()) {
    // A light without a layer gets none of these five properties, so nothing is written for them.
    const LayerSetting& layer = *l.layerSetting.front();
    p.push_back({"lightingLayer", std::string(NameOf(kLayers, layer.layerID))});
    p.push_back({"layerType", std::string(NameOf(kLayerTypes, layer.type))});
    p.push_back({"renderingOrder", std::string(NameOf(kLayerOrders, layer.renderingOrder))});
    p.push_back({"layerEffect", std::string(NameOf(kLayerEffects, layer.effect))});
    p.push_back({"maskEffectDistance", layer.maskEffectDistance});
  }
  if (flicker) {
    p.push_back({"flickerRate", flicker->flickersPerSecond});
    p.push_back({"flickerRangeMin", flicker->flickerRangeMin});
    p.push_back({"flickerRangeMax", flicker->flickerRangeMax});
  }
}

void LitSpriteProperties(const LightingSpriteRenderer2D& s, Properties& p) {
  p.push_back({"color", s.color});
  p.push_back({"alpha", s.alpha});
  p.push_back({"type", std::string(NameOf(kSpriteTypes, s.type))});
  p.push_back({"flipX", s.flipX});
  p.push_back({"flipY", s.flipY});
  p.push_back({"offsetRotation", s.offsetRotation});
  p.push_back({"blurSize", s.blurSize});
  p.push_back({"blurIterations", s.blurIterations});
  p.push_back({"applyBlur", s.applyBlur});
  p.push_back({"applyAdditive", s.applyAdditive});
  p.push_back({"applyTransformRotation", s.applyTransformRotation});
  p.push_back({"sortingOrder", s.sortingOrder});
  p.push_back({"sortingLayer", s.sortingLayer});
}

}  // namespace

// Gives an empty list for a destroyed component or a kind other than light and lit sprite.
Properties MapWriteBack::PropertiesOf(const SceneItem& item) {
  Properties p;
  const engine::Behaviour* c = item.component.get();
  if (c && item.kind == SceneItem::Kind::Light) LightProperties(static_cast<const LightingSource2D&>(*c), p);
  if (c && item.kind == SceneItem::Kind::LitSprite)
    LitSpriteProperties(static_cast<const LightingSpriteRenderer2D&>(*c), p);
  return p;
}

void MapWriteBack::Remember(const SceneItem& item) {
  engine::Behaviour* c = item.component.get();
  if (!c || (item.kind != SceneItem::Kind::Light && item.kind != SceneItem::Kind::LitSprite)) return;
  const TiledMapObject* marker = c->gameObject()->GetComponent<TiledMapObject>();
  // Without a map file and a positive object id there is no place to write to.
  if (!marker || marker->mapFile.empty() || marker->objectId <= 0) return;
  // The first baseline is kept: SelectedPanel calls this each frame, and taking it anew would
  // absorb the edits made so far.
  if (std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.item == item; })) return;
  entries_.push_back({item, marker->mapFile, marker->objectId, PropertiesOf(item)});
}

std::vector<std::string> MapWriteBack::Save() {
  // Items whose component is gone cannot be read any more, so their edits are dropped.
  std::erase_if(entries_, [](const Entry& e) { return !e.item.component; });
  std::map<std::filesystem::path, std::vector<TiledPropertyEdit>> edits;
  std::map<std::filesystem::path, std::vector<std::pair<Entry*, Properties>>> saved;
  for (Entry& e : entries_) {
    Properties now = PropertiesOf(e.item);
    for (const auto& [name, value] : now) {
      auto was = std::find_if(e.baseline.begin(), e.baseline.end(), [&](const auto& b) { return b.first == name; });
      // A property missing from the baseline is written as well, as when a layer or flicker was
      // added after it was taken.
      if (was != e.baseline.end() && was->second == value) continue;
      // A changed light colour alone gives two edits, and the line built after the write then
      // reports 2 properties.
      edits[e.file].push_back({e.objectId, name, value});
      // The colour goes by one name: the other spelling the reader takes would be stale.
      if (name == "color" && e.item.kind == SceneItem::Kind::Light)
        edits[e.file].push_back({e.objectId, "lightColor", std::monostate{}});
    }
    // The entry pointers stay valid because entries_ does not change size from here to the end of
    // Save.
    saved[e.file].push_back({&e, std::move(now)});
  }
  std::vector<std::string> lines;
  for (const auto& [file, list] : edits) {
    const engine::tiled::TiledWriteResult result = engine::tiled::TiledMapWriter::Write(file, list);
    if (!result.ok()) {
      lines.push_back(result.error);
      // The baselines of this file stay as they were, so the next Save tries the same edits again.
      continue;
    }
    for (auto& [entry, now] : saved[file]) entry->baseline = std::move(now);
    lines.push_back("Saved " + std::to_string(list.size()) + " properties into " + file.filename().string());
  }
  return lines;
}
