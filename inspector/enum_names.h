/*
 * Constant tables pair enumeration members with their names as text, and NameOf searches such a
 * table from value to text. The inspector also passes them to fields::EditEnum, where the order of
 * entries is the order in the combo box. A member missing from its table shows as "?" there and
 * gives "" from NameOf, so a new enumerator needs an entry here too.
 */
#pragma once
#include <utility>

#include "lighting/collider/lighting_collider_shape.h"
#include "lighting/collider/lighting_mask_mode.h"
#include "lighting/source/layer_setting.h"
#include "lighting/source/lighting_source_2d.h"
#include "lighting/sprite/lighting_sprite_renderer_2d.h"

// The members' names of the light and caster enumerations, as fields show them and maps store
// them.
namespace enum_names {

// Constants at namespace scope have internal linkage, so several source files can include these
// tables without clashing at link time.
constexpr std::pair<const char*, LightingLayer> kLayers[] = {
    {"Layer1", LightingLayer::Layer1}, {"Layer2", LightingLayer::Layer2}, {"Layer3", LightingLayer::Layer3},
    {"Layer4", LightingLayer::Layer4}, {"Layer5", LightingLayer::Layer5}, {"Layer6", LightingLayer::Layer6}};
constexpr std::pair<const char*, LightingLayerType> kLayerTypes[] = {{"Default", LightingLayerType::Default},
                                                                     {"ShadowOnly", LightingLayerType::ShadowOnly},
                                                                     {"MaskOnly", LightingLayerType::MaskOnly}};
constexpr std::pair<const char*, LightingLayerOrder> kLayerOrders[] = {
    {"Default", LightingLayerOrder::Default},
    {"DistanceToLight", LightingLayerOrder::DistanceToLight},
    {"YAxis", LightingLayerOrder::YAxis}};
// The text follows the enumerator letter for letter. Maps store these names, so respelling one
// here would no longer agree with those already saved.
constexpr std::pair<const char*, LightingLayerEffect> kLayerEffects[] = {
    {"Default", LightingLayerEffect::Default}, {"InvisibleBellow", LightingLayerEffect::InvisibleBellow}};
constexpr std::pair<const char*, WhenInsideCollider> kInside[] = {{"DrawAbove", WhenInsideCollider::DrawAbove},
                                                                  {"DrawInside", WhenInsideCollider::DrawInside}};
constexpr std::pair<const char*, LightSprite> kLightSprites[] = {{"Default", LightSprite::Default},
                                                                 {"Custom", LightSprite::Custom}};
constexpr std::pair<const char*, LightingMaskMode> kMaskModes[] = {{"Visible", LightingMaskMode::Visible},
                                                                   {"Invisible", LightingMaskMode::Invisible}};
// Kept apart from the mask types although many names agree: the enumerations are distinct, and
// "Sprite" exists only for masks.
constexpr std::pair<const char*, ColliderType> kColliderTypes[] = {
    {"None", ColliderType::None}, {"Collider", ColliderType::Collider},
    {"SpriteCustomPhysicsShape", ColliderType::SpriteCustomPhysicsShape}, {"Mesh", ColliderType::Mesh},
    {"SkinnedMesh", ColliderType::SkinnedMesh}};
constexpr std::pair<const char*, MaskType> kMaskTypes[] = {
    {"None", MaskType::None}, {"Sprite", MaskType::Sprite}, {"Collider", MaskType::Collider},
    {"SpriteCustomPhysicsShape", MaskType::SpriteCustomPhysicsShape}, {"Mesh", MaskType::Mesh},
    {"SkinnedMesh", MaskType::SkinnedMesh}};
using SpriteType = LightingSpriteRenderer2D::Type;
constexpr std::pair<const char*, SpriteType> kSpriteTypes[] = {
    {"Particle", SpriteType::Particle}, {"WhiteMask", SpriteType::WhiteMask}, {"BlackMask", SpriteType::BlackMask}};

// The name of an enumeration's member in a table ("" for none).
template <class E, std::size_t N>
const char* NameOf(const std::pair<const char*, E> (&names)[N], E value) {
  // The first match wins. Taking the array by reference lets N be deduced: for MaskOnly in
  // kLayerTypes the walk passes two entries and returns the third's name.
  for (const auto& [name, v] : names)
    if (v == value) return name;
  // An empty string rather than null, so a caller can build a std::string from the result.
  return "";
}

}  // namespace enum_names
