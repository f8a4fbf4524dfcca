#include "game/scenes/in_game_lights.h"

#include "engine/core/game_object.h"
#include "game/gameplay/light_flicker.h"
#include "lighting/collider/lighting_collider_2d.h"
#include "lighting/source/lighting_source_2d.h"

using engine::Color;
using engine::GameObject;

namespace {

// The court light reaches past the corners of the view (half-diagonal ≈ 11 units), so the
// whole field stays readable; the others add colour and glow around what moves.
constexpr float kCourtLightSize = 13.0f;
constexpr Color kCourtLightColor{0.62f, 0.7f, 0.95f, 1};
constexpr float kBallLightSize = 2.6f;
constexpr Color kBallLightColor{1.0f, 0.72f, 0.38f, 1};
constexpr float kPaddleLightSize = 3.2f;
constexpr Color kPlayer1LightColor{1.0f, 0.42f, 0.17f, 1};  // the warm neon of player 1's paddle
constexpr Color kPlayer2LightColor{0.13f, 0.78f, 1.0f, 1};  // the cool neon of player 2's

LightingSource2D* AddLight(GameObject* parent, const char* name, float size, Color color) {
  GameObject* go = GameObject::Create(name);
  go->transform()->SetParent(parent->transform(), false);
  auto* light = go->AddComponent<LightingSource2D>();
  light->lightSize = size;
  light->lightColor = color;
  return light;
}

}  // namespace

void BuildInGameLights(GameObject* field, GameObject* ball, GameObject* paddle1, GameObject* paddle2) {
  LightingSource2D* court = AddLight(field, "Court Light", kCourtLightSize, kCourtLightColor);
  court->gameObject()->AddComponent<LightFlicker>();
  AddLight(ball, "Ball Light", kBallLightSize, kBallLightColor);
  AddLight(paddle1, "Paddle Light", kPaddleLightSize, kPlayer1LightColor);
  AddLight(paddle2, "Paddle Light", kPaddleLightSize, kPlayer2LightColor);
}

void AddLightBlocker(GameObject* go) { go->AddComponent<LightingCollider2D>(); }
