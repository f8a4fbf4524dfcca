#include "game/scenes/in_game_lights.h"

#include "engine/core/game_object.h"
#include "game/gameplay/light_flicker.h"
#include "game/gameplay/paddle_sparks.h"
#include "lighting/collider/lighting_collider_2d.h"
#include "lighting/source/lighting_source_2d.h"
#include "lighting/sprite/lighting_sprite_renderer_2d.h"

using engine::Color;
using engine::GameObject;

namespace {

// Each light adds 2 × its colour at its centre, fading out to the edge of its square. The court
// light reaches past the corners of the view (half-diagonal ≈ 11 units) and keeps the whole
// field readable, at about 0.6 of full light in the middle; the ball's and the paddles' lights
// bring full light around what moves, in warm white and the players' colours. The darkness
// (the profile's deep blue) stays where no light reaches: above and below the walls.
constexpr float kCourtLightSize = 14.0f;
constexpr Color kCourtLightColor{0.27f, 0.3f, 0.4f, 1};
constexpr float kBallLightSize = 3.5f;
constexpr Color kBallLightColor{0.55f, 0.45f, 0.3f, 1};
constexpr float kPaddleLightSize = 3.2f;
constexpr Color kPlayer1LightColor{0.5f, 0.24f, 0.1f, 1};  // the warm neon of player 1's paddle
constexpr Color kPlayer2LightColor{0.1f, 0.4f, 0.5f, 1};   // the cool neon of player 2's
// Sparks of a hit: the player's colour, lifted towards white so that they read as hot specks.
constexpr Color kPlayer1SparkColor{1, 0.62f, 0.32f, 1};
constexpr Color kPlayer2SparkColor{0.4f, 0.9f, 1, 1};
// A soft warm glow hugs the ball in the light map: the ball's own picture blurred (a 224-pixel
// canvas, made once and cached) and drawn 3 times its size, about 1.7 units across, so the
// court shines around the ball while its light reaches much further.
constexpr Color kBallGlowColor{0.25f, 0.18f, 0.08f, 1};
constexpr float kBallGlowAlpha = 0.5f;
constexpr int kBallGlowOrder = 1;  // over the court, under the ball (2)
constexpr float kBallGlowScale = 3.0f;
constexpr int kBallGlowBlurSize = 24;
constexpr int kBallGlowBlurIterations = 3;

// 256-pixel buffers: the light sprite and the soft shadows show no steps even over the court
// light's 28 units (a 512-pixel court light looks the same and fills four times the pixels at
// every redraw, which the moving ball causes in nearly every frame).
LightingSource2D* AddLight(GameObject* parent, const char* name, float size, Color color) {
  GameObject* go = GameObject::Create(name);
  go->transform()->SetParent(parent->transform(), false);
  auto* light = go->AddComponent<LightingSource2D>();
  light->lightSize = size;
  light->lightColor = color;
  light->textureSize = LightingSourceTextureSize::px256;
  return light;
}

void AddSparks(GameObject* paddle, Color color) { paddle->AddComponent<PaddleSparks>()->color = color; }

void AddBallGlow(GameObject* ball) {
  auto* glow = ball->AddComponent<LightingSpriteRenderer2D>();
  glow->type = LightingSpriteRenderer2D::Type::Particle;
  glow->spriteMode = LightingSpriteRenderer2D::SpriteMode::SpriteRenderer;
  glow->color = kBallGlowColor;
  glow->alpha = kBallGlowAlpha;
  glow->applyAdditive = true;
  glow->sortingOrder = kBallGlowOrder;
  glow->applyBlur = true;
  glow->blurSize = kBallGlowBlurSize;
  glow->blurIterations = kBallGlowBlurIterations;
  glow->offsetScale = {kBallGlowScale, kBallGlowScale};
}

}  // namespace

void BuildInGameLights(GameObject* field, GameObject* ball, GameObject* paddle1, GameObject* paddle2) {
  LightingSource2D* court = AddLight(field, "Court Light", kCourtLightSize, kCourtLightColor);
  court->gameObject()->AddComponent<LightFlicker>();
  AddLight(ball, "Ball Light", kBallLightSize, kBallLightColor);
  AddBallGlow(ball);
  AddLight(paddle1, "Paddle Light", kPaddleLightSize, kPlayer1LightColor);
  AddLight(paddle2, "Paddle Light", kPaddleLightSize, kPlayer2LightColor);
  AddSparks(paddle1, kPlayer1SparkColor);
  AddSparks(paddle2, kPlayer2SparkColor);
}

void AddLightBlocker(GameObject* go, bool dayShadow) {
  auto* blocker = go->AddComponent<LightingCollider2D>();
  blocker->dayHeight = dayShadow;
  blocker->generateDayMask = dayShadow;
  blocker->height = 1;
}
