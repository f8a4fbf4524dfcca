#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "lighting/pipeline/lighting_mesh_renderer.h"

// The pool of additive quads, on the object "MeshRenderer Manager" under the lighting manager:
// one quad per additive light or additive lit sprite, handed out again to the same owner first,
// then to whoever needs a free one. Quads are never destroyed while the pool lives, so a steady
// frame allocates nothing.
class MeshRendererManager : public engine::Behaviour {
 public:
  static inline engine::Ref<MeshRendererManager> instance;

  // The recorded pool, else the first in the scene, else a new one under the manager.
  static MeshRendererManager* Get();
  // A new quad held by `source` on its own child object of the pool; none (with two error
  // lines) when there is no pool.
  static LightingMeshRenderer* AddBuffer(engine::Behaviour* source);
  // The quad of `source` (a light source or a lit sprite): the one it holds, else the first
  // free one, else a new one; none while additive lights are switched off.
  static LightingMeshRenderer* Pull(engine::Behaviour* source);

  // Clears out quads left in the scene.
  void Awake() override;
};
