#pragma once
#include "engine/core/component.h"

// Keeps the background-music object across scene loads; a later copy removes itself,
// so the music plays on without a break.
class DontDestroy : public engine::Behaviour {
 public:
  void Awake() override;
};
