#include "game/gameplay/light_flicker.h"

#include "engine/core/game_object.h"
#include "lighting/source/lighting_source_2d.h"

void LightFlicker::Start() {
  lightSource = gameObject()->GetComponent<LightingSource2D>();
  // Without a light there is nothing to flicker: no timer, and Update does nothing.
  if (!lightSource) return;
  lightAlpha = lightSource->lightAlpha;
  timer = TimerHelper::Create();
}

void LightFlicker::Update() {
  if (!timer || !lightSource) return;
  // A rate of 0 makes the threshold infinite: the light never flickers.
  if (timer->GetMillisecs() > 1000.0f / flickersPerSecond) {
    lightSource->lightAlpha = lightAlpha + NextOffset();
    timer->Reset();
  }
}

float LightFlicker::NextOffset() {
  // Every 32-bit draw maps onto [min, max], both ends included.
  const double unit = static_cast<double>(random_()) / static_cast<double>(std::mt19937::max());
  return flickerRangeMin + static_cast<float>(unit) * (flickerRangeMax - flickerRangeMin);
}
