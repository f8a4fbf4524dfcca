#include "game/showcase/showcase_lights.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "engine/render/sprite.h"
#include "game/gameplay/light_flicker.h"
#include "game/showcase/light_wander.h"
#include "game/showcase/spin.h"
#include "game/showcase/sun_through_window.h"
#include "lighting/source/lighting_source_2d.h"
#include "lighting/sprite/lighting_sprite_renderer_2d.h"

using engine::Color;
using engine::GameObject;
using engine::Vector2;

namespace {

struct LightLook {
  const char* name;
  float size;
  Color color;
  LightingSourceTextureSize texture;
  float flicker;  // half the range of the flicker, 0: steady
  bool additive;
};

// Warm fire against the profile's cold darkness; the sun pale gold, the wandering light cold blue.
constexpr LightLook kTorch{"Torch Light", 5.5f, {0.5f, 0.3f, 0.12f, 1}, LightingSourceTextureSize::px256, 0.12f, false};
constexpr LightLook kBrazier{"Brazier Light", 6.0f, {0.55f, 0.26f, 0.08f, 1}, LightingSourceTextureSize::px256, 0.15f, true};
constexpr LightLook kCandles{"Candle Light", 2.6f, {0.45f, 0.34f, 0.16f, 1}, LightingSourceTextureSize::px128, 0.08f, false};
constexpr LightLook kSun{"Sun Light", 20.0f, {0.9f, 0.85f, 0.65f, 1}, LightingSourceTextureSize::px512, 0, false};
constexpr LightLook kWisp{"Wandering Light", 5.0f, {0.16f, 0.26f, 0.5f, 1}, LightingSourceTextureSize::px256, 0, false};
// How far outside a window the sun stands: far enough for its beam to fall in nearly parallel.
constexpr float kSunDistance = 3.0f;

LightingSource2D* AddLight(GameObject* parent, const LightLook& look, Vector2 at, unsigned seed) {
  GameObject* go = GameObject::Create(look.name);
  go->transform()->SetParent(parent->transform(), false);
  go->transform()->SetLocalPosition({at.x, at.y, 0});
  auto* light = go->AddComponent<LightingSource2D>();
  light->lightSize = look.size;
  light->lightColor = look.color;
  light->textureSize = look.texture;
  light->additive = look.additive;
  if (look.flicker > 0) {
    auto* flicker = go->AddComponent<LightFlicker>();
    flicker->flickerRangeMin = -look.flicker;
    flicker->flickerRangeMax = look.flicker;
    flicker->flickersPerSecond = 10;
    flicker->Seed(seed);
  }
  return light;
}

// A sprite laid into the light map as light (and, additive, shown over the scene too).
LightingSpriteRenderer2D* AddLitSprite(GameObject* go, const char* sprite, Color color, bool additive) {
  auto* lit = go->AddComponent<LightingSpriteRenderer2D>();
  lit->sprite = engine::Resources::Load<engine::Sprite>(sprite);
  lit->color = color;
  lit->applyAdditive = additive;
  lit->sortingOrder = 10;
  return lit;
}

// The rune circle glows cold in the light map, turning slowly.
void AddRune(GameObject* parent, Vector2 at) {
  GameObject* go = GameObject::Create("Rune Circle");
  go->transform()->SetParent(parent->transform(), false);
  go->transform()->SetLocalPosition({at.x, at.y, 0});
  AddLitSprite(go, "Sprites/showcase_rune", {0.25f, 0.55f, 0.75f, 1}, false);
  go->AddComponent<Spin>()->degreesPerSecond = 6;
}

const LightLook& LookOf(LightSpot::Kind kind) {
  switch (kind) {
    case LightSpot::Kind::Brazier: return kBrazier;
    case LightSpot::Kind::Candles: return kCandles;
    default: return kTorch;
  }
}

// Windows side by side share one sun, outside their middle where the day's sun direction says.
void AddSuns(GameObject* parent, const std::vector<LightSpot>& spots) {
  std::vector<bool> used(spots.size());
  for (std::size_t i = 0; i < spots.size(); ++i) {
    if (spots[i].kind != LightSpot::Kind::Window || used[i]) continue;
    Vector2 sum = spots[i].position;
    int count = 1;
    for (std::size_t j = i + 1; j < spots.size(); ++j) {
      const LightSpot& s = spots[j];
      const float dx = s.position.x - spots[i].position.x, dy = s.position.y - spots[i].position.y;
      if (s.kind != LightSpot::Kind::Window || used[j] || std::sqrt(dx * dx + dy * dy) > count + 0.01f) continue;
      used[j] = true;
      sum = {sum.x + s.position.x, sum.y + s.position.y};
      ++count;
    }
    const Vector2 window{sum.x / count, sum.y / count};
    LightingSource2D* sun = AddLight(parent, kSun, window, 0);
    auto* place = sun->gameObject()->AddComponent<SunThroughWindow>();
    place->window = window;
    place->inward = spots[i].inward;
    place->distance = kSunDistance;
  }
}

}  // namespace

void BuildShowcaseLights(GameObject* parent, const std::vector<LightSpot>& spots, const engine::Rect& bounds,
                         bool mapHasLights) {
  unsigned seed = 1;
  for (const LightSpot& spot : spots) {
    if (spot.kind == LightSpot::Kind::Rune)
      AddRune(parent, spot.position);
    else if (spot.kind != LightSpot::Kind::Window)
      AddLight(parent, LookOf(spot.kind), spot.position, seed++);
  }
  AddSuns(parent, spots);
  const Vector2 c = bounds.center();
  if (spots.empty() && !mapHasLights)
    for (int i = 0; i < 4; ++i) {
      const float a = 0.785398f + i * 1.570796f;
      AddLight(parent, kTorch, {c.x + std::cos(a) * bounds.width * 0.28f, c.y + std::sin(a) * bounds.height * 0.28f},
               seed++);
    }
  LightingSource2D* wisp = AddLight(parent, kWisp, c, 0);
  auto* wander = wisp->gameObject()->AddComponent<LightWander>();
  wander->centre = c;
  wander->radius = {bounds.width * 0.3f, bounds.height * 0.28f};
  wander->period = 18;
  // Its wisp shows over the scene, additively, and adds its own glow to the light map.
  AddLitSprite(wisp->gameObject(), "Sprites/showcase_wisp", {0.6f, 0.75f, 1.0f, 1}, true);
}
