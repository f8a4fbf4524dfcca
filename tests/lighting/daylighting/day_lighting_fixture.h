#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "lighting/collider/lighting_collider_2d.h"
#include "lighting/daylighting/day_lighting_shadow.h"
#include "lighting/daylighting/day_lighting_tilemap.h"
#include "lighting/manager/lighting_manager_2d.h"
#include "lighting/settings/lighting2d.h"

namespace day_test {

using engine::Vector2;
using engine::Vector3;

// A sprite of 10 × 10 pixels at 10 pixels per unit, pivot at its centre (so one unit square
// about its position), opaque, with outlines given in pixels from its bottom-left corner.
inline std::shared_ptr<engine::Sprite> OutlinedSprite(std::vector<std::vector<Vector2>> outline = {
                                                          {{0, 0}, {10, 0}, {10, 10}, {0, 10}}}) {
  auto texture = std::make_shared<engine::Texture2D>(10, 10);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) texture->SetPixel(x, y, engine::Color{1, 1, 1, 1});
  texture->Apply();
  auto sprite = engine::Sprite::Create(texture, {0, 0, 10, 10}, {0.5f, 0.5f}, 10);
  sprite->SetPhysicsShapePixels(outline);
  return sprite;
}

// A day-lit object showing sprite at position, casting a day shadow of height.
inline LightingCollider2D* DayCaster(std::shared_ptr<engine::Sprite> sprite, Vector3 position = {}, float height = 2) {
  auto* go = engine::GameObject::Create("Day Caster");
  go->transform()->SetPosition(position);
  go->AddComponent<engine::SpriteRenderer>()->sprite = std::move(sprite);
  auto* id = go->AddComponent<LightingCollider2D>();
  id->shape.colliderType = ColliderType::SpriteCustomPhysicsShape;
  id->shape.maskType = MaskType::None;
  id->dayHeight = true;
  id->height = height;
  return id;
}

inline engine::Camera* DayCamera(float size = 5) {
  auto* go = engine::GameObject::Create("Main Camera");
  go->tag = "MainCamera";
  go->transform()->SetPosition({0, 0, -10});
  auto* camera = go->AddComponent<engine::Camera>();
  camera->orthographicSize = size;
  return camera;
}

// Day settings of the cases: the sun straight down (-90), hard shadows, no darkness lift.
inline void DaySettings() {
  Lighting2D::dayLightingSettings.drawDayShadows = true;
  Lighting2D::dayLightingSettings.sunDirection = -90;
  Lighting2D::dayLightingSettings.shadowDarkness = 1;
  Lighting2D::commonSettings.drawSunPenumbra = false;
  DayLightingShadowShape::Clear();
  DayLightingTilemap::Clear();
}

}  // namespace day_test
