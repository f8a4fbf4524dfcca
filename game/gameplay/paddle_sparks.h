#pragma once
#include <array>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/vector.h"

class LightingSpriteRenderer2D;

// A short burst of sparks where the ball meets the paddle: a few glowing streaks fly out towards
// the court, slow down, shorten and fade out within a third of a second. Each speck is a lit
// sprite: it brightens the light map around it and shines over the scene as an additive quad.
// The specks are made once, when the paddle starts; a hit only places and restarts them, and a
// speck at rest is switched off (its additive quad goes back to the pool).
class PaddleSparks : public engine::Behaviour {
 public:
  static constexpr int kSparkCount = 6;
  static constexpr float kLifetime = 0.3f;  // seconds of scaled time: a paused match holds them

  engine::Color color{1, 0.7f, 0.4f, 1};  // the specks' tint
  int sortingOrder = 3;                   // of their additive quads: over the ball (2)

  // Starts a burst at a world point; the specks fan out around `direction` (towards the court).
  void Burst(engine::Vector2 point, engine::Vector2 direction);
  bool bursting() const { return age_ < kLifetime; }
  // The specks, for tests.
  LightingSpriteRenderer2D* Spark(int i) const;

  void Start() override;
  void Update() override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;

 private:
  struct Speck {
    engine::Ref<LightingSpriteRenderer2D> glow;
    engine::Vector2 velocity;
  };
  void Place(Speck& speck, float fade);
  std::array<Speck, kSparkCount> sparks_;
  float age_ = kLifetime;
};
