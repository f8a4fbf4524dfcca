/*
 * Draws the inspector's editors with ImGui and writes each edit straight into the live component
 * or profile. DrawComponentFields picks one of four field functions by the item's kind, while
 * DrawProfileFields sends a ProfileEditor through VisitProfileFields, which hands it the fields.
 * What the widgets return decides what follows: changed caster, tile map or profile settings end
 * in ForceEveryLight, and a changed light forces an update of itself alone.
 */
#include "inspector/component_panels.h"

#include <imgui.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/sprite.h"
#include "inspector/enum_names.h"
#include "inspector/field_widgets.h"
#include "lighting/collider/lighting_collider_2d.h"
#include "lighting/settings/lighting2d.h"
#include "lighting/settings/lighting2d_settings_fields.h"
#include "lighting/source/lighting_source_2d.h"
#include "lighting/sprite/lighting_sprite_renderer_2d.h"
#include "lighting/tilemap/lighting_tilemap_collider_2d.h"

namespace {

using namespace enum_names;
using fields::Edit;
using fields::EditEnum;
// Template deduction does not look through the conversion from an array to a span, so the calls
// below wrap each table in Names<...> to let EditEnum compile.
template <class E>
using Names = fields::Names<E>;

using MapCollider = LightingTilemapCollider2D::ColliderType;
using MapMask = LightingTilemapCollider2D::MaskType;
constexpr std::pair<const char*, MapCollider> kMapColliders[] = {
    {"None", MapCollider::None}, {"Tile", MapCollider::Tile}, {"Collider", MapCollider::Collider},
    {"SpriteCustomPhysicsShape", MapCollider::SpriteCustomPhysicsShape}};
constexpr std::pair<const char*, MapMask> kMapMasks[] = {{"None", MapMask::None},
                                                         {"Tile", MapMask::Tile},
                                                         {"Sprite", MapMask::Sprite},
                                                         {"SpriteCustomPhysicsShape", MapMask::SpriteCustomPhysicsShape}};
using SpriteMode = LightingSpriteRenderer2D::SpriteMode;
constexpr std::pair<const char*, SpriteMode> kSpriteModes[] = {{"Custom", SpriteMode::Custom},
                                                               {"SpriteRenderer", SpriteMode::SpriteRenderer}};
// Indexed by the numeric value of `mapType` in MapFields, so the order has to follow that
// enumeration.
const char* kMapTypes[] = {"TilemapRectangle", "TilemapIsometric", "TilemapHexagon", "SuperTilemapEditor"};

// The range given to fields without a tighter limit of their own; the widgets clamp to it, so an
// edit cannot push a value beyond a million either way.
constexpr float kBig = 1e6f;

// Goes through the whole list because a caster, a tile map or the profile can affect more than one
// light, and the panels do not work out which.
void ForceEveryLight() {
  for (LightingSource2D* light : LightingSource2D::GetList()) light->movement.ForceUpdate();
}

std::string SpriteName(const std::shared_ptr<engine::Sprite>& sprite) {
  return sprite ? (sprite->name.empty() ? std::string("(unnamed)") : sprite->name) : std::string("(none)");
}

// The object's place in the world (x, y).
bool EditPlace(engine::Behaviour& c) {
  engine::Vector3 p = c.transform()->position();
  engine::Vector2 xy{p.x, p.y};
  if (!Edit("position", xy, 0.05f, -kBig, kBig)) return false;
  // Depth is carried over from the position just read, so dragging in the plane leaves it as it
  // was.
  c.transform()->SetPosition({xy.x, xy.y, p.z});
  return true;
}

bool EditLayer(int index, LayerSetting& layer) {
  // Each layer's tree node has the same id, "layer", and the same field names; the pushed index
  // keeps layer 0 and layer 1 apart. PopID must run even when the node is closed, while TreePop
  // belongs to an open node only.
  ImGui::PushID(index);
  bool changed = false;
  if (ImGui::TreeNodeEx("layer", ImGuiTreeNodeFlags_DefaultOpen, "layerSetting[%d]", index)) {
    changed |= EditEnum("layerID", layer.layerID, Names<LightingLayer>(kLayers));
    changed |= EditEnum("type", layer.type, Names<LightingLayerType>(kLayerTypes));
    changed |= EditEnum("renderingOrder", layer.renderingOrder, Names<LightingLayerOrder>(kLayerOrders));
    changed |= EditEnum("effect", layer.effect, Names<LightingLayerEffect>(kLayerEffects));
    changed |= Edit("maskEffectDistance", layer.maskEffectDistance, 0.05f, -kBig, kBig);
    ImGui::TreePop();
  }
  ImGui::PopID();
  return changed;
}

void LightFields(LightingSource2D& l) {
  // The results are joined with `|=`, which still evaluates its right side once `changed` is true.
  // Using `||` would skip the widgets after the first edited one, and they would vanish for that
  // frame.
  bool changed = EditPlace(l);
  changed |= Edit("lightColor", l.lightColor);
  changed |= Edit("lightAlpha", l.lightAlpha, 0.01f, 0, 10);
  changed |= Edit("lightSize", l.lightSize, 0.05f, 0.01f, 1000);
  changed |= Edit("lightCoreSize", l.lightCoreSize, 0.01f, 0, 1000);
  // Taken before the combo box can overwrite the field, for the comparison at the end.
  const LightingSourceTextureSize oldSize = l.textureSize;
  changed |= EditEnum("textureSize", l.textureSize, Names<LightingSourceTextureSize>(profile_names::kTextureSizes));
  changed |= Edit("enableCollisions", l.enableCollisions);
  changed |= Edit("rotationEnabled", l.rotationEnabled);
  changed |= Edit("eventHandling", l.eventHandling);
  changed |= Edit("additive", l.additive);
  changed |= Edit("additive_alpha", l.additive_alpha, 0.01f, 0, 10);
  changed |= EditEnum("whenInsideCollider", l.whenInsideCollider, Names<WhenInsideCollider>(kInside));
  changed |= Edit("disableWhenInvisible", l.disableWhenInvisible);
  changed |= EditEnum("lightSprite", l.lightSprite, Names<LightSprite>(kLightSprites));
  fields::Show("sprite", SpriteName(l.sprite));
  changed |= Edit("spriteFlipX", l.spriteFlipX);
  changed |= Edit("spriteFlipY", l.spriteFlipY);
  for (std::size_t i = 0; i < l.layerSetting.size(); ++i) {
    // A slot may hold no value, and EditLayer needs a real object to refer to, so an empty one
    // gets the defaults. This alone does not count as a change.
    if (!l.layerSetting[i]) l.layerSetting[i] = LayerSetting{};
    changed |= EditLayer(static_cast<int>(i), *l.layerSetting[i]);
  }
  if (ImGui::SmallButton("add layer")) {
    l.layerSetting.emplace_back(LayerSetting{});
    changed = true;
  }
  // The button is offered from two layers up, so the panel never removes the only one left.
  if (l.layerSetting.size() > 1) {
    ImGui::SameLine();
    if (ImGui::SmallButton("remove last layer")) {
      l.layerSetting.pop_back();
      changed = true;
    }
  }
  fields::Show("inScreen", l.inScreen ? "true" : "false");
  changed |= Edit("sortingOrder", l.sortingOrder);
  changed |= Edit("sortingLayer", l.sortingLayer);
  changed |= Edit("occlusionSize", l.occlusionSize, 0.1f, 0, 360);
  if (!changed) return;
  l.movement.ForceUpdate();
  // A buffer of another resolution: give this one back and take one of the new size.
  if (l.textureSize != oldSize && l.enabled()) {
    l.SetEnabled(false);
    l.SetEnabled(true);
  }
}

void CasterFields(LightingCollider2D& c) {
  EditPlace(c);  // a move redraws the lights within reach by itself
  bool changed = EditEnum("lightingMaskLayer", c.lightingMaskLayer, Names<LightingLayer>(kLayers));
  changed |= EditEnum("lightingCollisionLayer", c.lightingCollisionLayer, Names<LightingLayer>(kLayers));
  changed |= EditEnum("maskMode", c.maskMode, Names<LightingMaskMode>(kMaskModes));
  changed |= Edit("generateDayMask", c.generateDayMask);
  changed |= Edit("dayHeight", c.dayHeight);
  changed |= Edit("height", c.height, 0.05f, 0, 1000);
  changed |= Edit("ambientOcclusion", c.ambientOcclusion);
  changed |= Edit("smoothOcclusionEdges", c.smoothOcclusionEdges);
  changed |= Edit("occlusionSize", c.occlusionSize, 0.05f, 0, 1000);
  changed |= Edit("disableWhenInvisible", c.disableWhenInvisible);
  // The shape's types are tracked apart from the other fields because only they need the collider
  // initialized again.
  bool reshaped = EditEnum("colliderType", c.shape.colliderType, Names<ColliderType>(kColliderTypes));
  reshaped |= EditEnum("maskType", c.shape.maskType, Names<MaskType>(kMaskTypes));
  if (reshaped) c.Initialize();
  if (changed || reshaped) {
    // The held day shadow is dropped before the lights are forced, for plain settings such as
    // `height` as well as for a new shape.
    c.dayLightingShadow.reset();
    ForceEveryLight();
  }
}

void MapFields(LightingTilemapCollider2D& m) {
  // The mask keeps the index between 0 and 3, within the four names. The type and the cell size
  // are only shown, not edited.
  fields::Show("mapType", kMapTypes[static_cast<int>(m.mapType) & 3]);
  bool changed = EditEnum("lightingCollisionLayer", m.lightingCollisionLayer, Names<LightingLayer>(kLayers));
  changed |= EditEnum("lightingMaskLayer", m.lightingMaskLayer, Names<LightingLayer>(kLayers));
  changed |= EditEnum("colliderType", m.colliderType, Names<MapCollider>(kMapColliders));
  changed |= EditEnum("maskType", m.maskType, Names<MapMask>(kMapMasks));
  changed |= EditEnum("maskMode", m.maskMode, Names<LightingMaskMode>(kMaskModes));
  changed |= Edit("dayHeight", m.dayHeight);
  changed |= Edit("height", m.height, 0.05f, 0, 1000);
  fields::Show("cellSize", std::to_string(m.cellSize.x) + " x " + std::to_string(m.cellSize.y));
  if (changed) ForceEveryLight();
}

void SpriteFields(LightingSpriteRenderer2D& s) {
  // The results are not collected here: edits land directly in the renderer's fields, and no light
  // is told to update.
  EditPlace(s);
  EditEnum("type", s.type, Names<SpriteType>(kSpriteTypes));
  EditEnum("spriteMode", s.spriteMode, Names<SpriteMode>(kSpriteModes));
  fields::Show("sprite", SpriteName(s.sprite));
  Edit("color", s.color);
  Edit("alpha", s.alpha, 0.01f, 0, 10);
  Edit("flipX", s.flipX);
  Edit("flipY", s.flipY);
  Edit("offsetPosition", s.offsetPosition, 0.05f, -kBig, kBig);
  Edit("offsetScale", s.offsetScale, 0.01f, -kBig, kBig);
  Edit("offsetRotation", s.offsetRotation, 0.5f, -3600, 3600);
  Edit("blurSize", s.blurSize, 0, 64);
  Edit("blurIterations", s.blurIterations, 0, 16);
  Edit("applyBlur", s.applyBlur);
  Edit("applyAdditive", s.applyAdditive);
  Edit("sortingOrder", s.sortingOrder);
  Edit("sortingLayer", s.sortingLayer);
  Edit("applyTransformRotation", s.applyTransformRotation);
}

// The profile's fields through the same walk that reads and writes its file.
class ProfileEditor {
 public:
  // Set by whichever field was edited and never cleared here, so an editor serves one pass;
  // DrawProfileFields makes a new one each time.
  bool changed = false;

  void Field(const char* name, bool& v) { changed |= Edit(name, v); }
  void Field(const char* name, int& v) { changed |= Edit(name, v); }
  void Field(const char* name, float& v) { changed |= Edit(name, v, 0.01f, -kBig, kBig); }
  void Field(const char* name, std::string& v) { changed |= Edit(name, v); }
  void Field(const char* name, engine::Color& v) { changed |= Edit(name, v); }
  // Edits the existing entries but does not add or remove them. For a list named "names" with two
  // entries the labels are names[0] and names[1]; each temporary label lives until its Edit call
  // has returned, and NoteRect stores a copy.
  void Field(const char* name, std::vector<std::string>& list) {
    ImGui::PushID(name);
    for (std::size_t i = 0; i < list.size(); ++i) {
      ImGui::PushID(static_cast<int>(i));
      changed |= Edit((std::string(name) + "[" + std::to_string(i) + "]").c_str(), list[i]);
      ImGui::PopID();
    }
    ImGui::PopID();
  }
  template <class E>
  void Enum(const char* name, E& v, ProfileNames<E> names) {
    changed |= EditEnum(name, v, names);
  }
  // `fill` gets this same editor, so edits inside nested groups reach the same `changed` flag. A
  // closed group skips `fill`: its fields are neither drawn nor noted, and LastRect will not find
  // them once older notes are gone.
  template <class Fill>
  void Group(const char* name, Fill fill) {
    if (!ImGui::TreeNodeEx(name, ImGuiTreeNodeFlags_DefaultOpen)) return;
    fill(*this);
    ImGui::TreePop();
  }
};

}  // namespace

void DrawComponentFields(const SceneItem& item) {
  engine::Behaviour* c = item.component.get();
  if (!c) return;
  // The component's address separates the ImGui state of equally named fields, so that selecting
  // another light does not carry over a drag or an open node from the previous one.
  ImGui::PushID(c);
  // The casts are unchecked: `kind` must name the component's real class, and a new kind needs its
  // own case here or its panel stays empty.
  switch (item.kind) {
    case SceneItem::Kind::Light: LightFields(static_cast<LightingSource2D&>(*c)); break;
    case SceneItem::Kind::Caster: CasterFields(static_cast<LightingCollider2D&>(*c)); break;
    case SceneItem::Kind::TileMap: MapFields(static_cast<LightingTilemapCollider2D&>(*c)); break;
    case SceneItem::Kind::LitSprite: SpriteFields(static_cast<LightingSpriteRenderer2D&>(*c)); break;
  }
  ImGui::PopID();
}

bool DrawProfileFields(Lighting2DSettingsProfile& profile) {
  ProfileEditor editor;
  ImGui::PushID(&profile);
  VisitProfileFields(editor, profile);
  ImGui::PopID();
  if (!editor.changed) return false;
  // The widgets have already written into the profile, so it is copied to the lighting settings
  // first and the lights are forced afterwards, when they can see the new values.
  Lighting2D::UpdateByProfile(&profile);
  ForceEveryLight();
  return true;
}
