#include "game/gameplay/paddle_sparks.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "engine/core/time.h"
#include "engine/physics/collision2d.h"
#include "engine/render/sprite.h"
#include "lighting/sprite/lighting_sprite_renderer_2d.h"

using engine::Vector2;
using engine::Vector3;

namespace {

// The fan of a burst: each speck's angle from the burst direction (degrees) and speed (units a
// second). Fixed, so a burst looks the same every time and draws nothing from the game's random
// numbers (a match replays the same with or without sparks).
constexpr float kAngles[PaddleSparks::kSparkCount] = {-62, -38, -14, 10, 34, 58};
constexpr float kSpeeds[PaddleSparks::kSparkCount] = {7.5f, 10.5f, 9, 11.5f, 9.5f, 8};
constexpr float kDrag = 5;  // how fast the specks slow down, per second
// Of the 2.56-unit light sprite: streaks of about half a unit by a seventh, along their flight.
constexpr float kLength = 0.2f;
constexpr float kWidth = 0.055f;

Vector2 Turned(Vector2 v, float degrees) {
  const float a = degrees * 0.017453292f, c = std::cos(a), s = std::sin(a);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace

void PaddleSparks::Start() {
  auto sprite = engine::Resources::Load<engine::Sprite>("Sprites/gfx_light");
  engine::Transform* parent = transform()->parent();
  for (Speck& speck : sparks_) {
    engine::GameObject* go = engine::GameObject::Create("Spark");
    if (parent) go->transform()->SetParent(parent, false);
    auto* glow = go->AddComponent<LightingSpriteRenderer2D>();
    glow->type = LightingSpriteRenderer2D::Type::Particle;
    glow->sprite = sprite;
    glow->color = color;
    glow->applyAdditive = true;
    glow->sortingOrder = sortingOrder;
    glow->SetEnabled(false);
    speck.glow = glow;
  }
}

LightingSpriteRenderer2D* PaddleSparks::Spark(int i) const { return sparks_[static_cast<std::size_t>(i)].glow.get(); }

void PaddleSparks::Burst(Vector2 point, Vector2 direction) {
  age_ = 0;
  for (int i = 0; i < kSparkCount; ++i) {
    Speck& speck = sparks_[static_cast<std::size_t>(i)];
    LightingSpriteRenderer2D* glow = speck.glow.get();
    if (!glow) continue;
    speck.velocity = Turned(direction, kAngles[i]) * kSpeeds[i];
    glow->transform()->SetPosition({point.x, point.y, transform()->position().z});
    Place(speck, 0);
    glow->SetEnabled(true);
  }
}

// fade runs from 0 (just struck) to 1 (gone): the streak turns along its flight, shortens as it
// slows down and dims quadratically.
void PaddleSparks::Place(Speck& speck, float fade) {
  engine::Transform* t = speck.glow->transform();
  t->SetRotation(engine::Quaternion::Euler(0, 0, std::atan2(speck.velocity.y, speck.velocity.x) * 57.29578f));
  t->SetLocalScale({kLength * (1 - 0.6f * fade), kWidth, 1});
  speck.glow->alpha = (1 - fade) * (1 - fade);
}

void PaddleSparks::Update() {
  if (!bursting()) return;
  const float dt = engine::Time::deltaTime;
  age_ += dt;
  const bool over = !bursting();
  for (Speck& speck : sparks_) {
    LightingSpriteRenderer2D* glow = speck.glow.get();
    if (!glow) continue;
    if (over) {
      glow->SetEnabled(false);
      continue;
    }
    const Vector3 p = glow->transform()->position();
    glow->transform()->SetPosition({p.x + speck.velocity.x * dt, p.y + speck.velocity.y * dt, p.z});
    speck.velocity = speck.velocity * std::exp(-kDrag * dt);
    Place(speck, age_ / kLifetime);
  }
}

void PaddleSparks::OnCollisionEnter2D(const engine::Collision2D& collision) {
  if (!collision.gameObject || !collision.gameObject->CompareTag("Ball") || collision.contacts.empty()) return;
  // Out of the paddle's face, towards the middle of the court.
  const float towardsCourt = transform()->localPosition().x < 0 ? 1.0f : -1.0f;
  Burst(collision.contacts[0].point, {towardsCourt, 0});
}
