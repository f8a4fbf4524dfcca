#pragma once
#include <cstdint>
#include <optional>
#include <random>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/gameplay/timer_helper.h"

class LightingSource2D;

// Makes the light on the same object flicker: at a fixed rate (on real time, so it goes on
// while the game is paused) its strength is set to the strength it had at start plus a random
// offset. The offsets come from the component's own generator, so a flickering light leaves
// the game's seeded random sequence (serves, computer paddle) as it is.
class LightFlicker : public engine::Behaviour {
 public:
  float flickersPerSecond = 15;
  float flickerRangeMin = -0.1f;
  float flickerRangeMax = 0.1f;

  engine::Ref<LightingSource2D> lightSource;
  float lightAlpha = 0;              // the light's strength at start: the base of every flicker
  std::optional<TimerHelper> timer;  // set at start when there is a light

  void Start() override;
  void Update() override;
  // Starts the offsets from another seed, so that lights side by side flicker apart.
  void Seed(unsigned seed) { random_.seed(seed); }

 private:
  float NextOffset();
  std::mt19937 random_{0x5eedu};
};
