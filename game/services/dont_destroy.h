#pragma once
#include "engine/core/component.h"

// Keeps the background-music object across scene loads; a later copy removes itself,
// so the music plays on without a break. Build the object inactive with this component
// added before the audio source, then activate it: a copy that goes then never plays.
class DontDestroy : public engine::Behaviour {
 public:
  void Awake() override;
};
