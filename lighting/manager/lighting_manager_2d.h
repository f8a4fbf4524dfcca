#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"

// The scene's lighting manager. While `disableEngine` is set the lighting frame does no work.
class LightingManager2D : public engine::Behaviour {
 public:
  // Switches the whole lighting frame off while set (one frame after a screen-width change).
  bool disableEngine = false;

  static inline engine::Ref<LightingManager2D> instance;

  // The current manager: the recorded instance, else the first in the scene, else a new one
  // on its own object.
  static LightingManager2D* Get();
  // Records this manager as the instance and puts its object at the origin.
  void Initialize();
};
